/*
 * Converts dates and integers between JSON numbers and Qt types, and rejects values that do not
 * fit instead of clamping them.
 */
#include "Platform/Foundation/JsonCoding.h"

#include <QTimeZone>
#include <QVariant>

#include <cmath>

namespace vimble {

namespace {

// The seconds from 1970 to 2001-01-01 UTC, so an instant at 978307200000 ms encodes as 0 reference
// seconds.
constexpr double referenceDateSeconds = 978307200.0;
// The range every date type here can hold comfortably: about 285,000 years either way.
constexpr double maxMilliseconds = 8.64e18 / 1000.0;

} // namespace

QJsonValue encodeDate(const QDateTime& date, DateCodingStrategy strategy)
{
    const double milliseconds = double(date.toMSecsSinceEpoch());
    switch (strategy) {
    case DateCodingStrategy::millisecondsSince1970:
        return QJsonValue(milliseconds);
    case DateCodingStrategy::secondsSinceReferenceDate:
        return QJsonValue(milliseconds / 1000.0 - referenceDateSeconds);
    }
    return {};
}

std::optional<QDateTime> decodeDate(const QJsonValue& value, DateCodingStrategy strategy)
{
    if (!value.isDouble())
        return std::nullopt;
    double milliseconds = value.toDouble();
    // Converts to milliseconds before the range check, so 1.5 reference seconds becomes
    // 978307201500 ms. NaN and infinities fail the check.
    if (strategy == DateCodingStrategy::secondsSinceReferenceDate)
        milliseconds = (milliseconds + referenceDateSeconds) * 1000.0;
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > maxMilliseconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(milliseconds), QTimeZone::utc());
}

std::optional<qint64> decodeInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    // A number that Qt holds as a 64-bit integer is returned without passing through a double.
    // Otherwise 3.0 gives 3, while 2.5 or 1e19 give none.
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    const double real = value.toDouble();
    // 2^63 is exact in a double; every integral double below it fits.
    if (std::isfinite(real) && real == std::trunc(real) && real >= -9223372036854775808.0 && real < 9223372036854775808.0)
        return qint64(real);
    return std::nullopt;
}

} // namespace vimble
