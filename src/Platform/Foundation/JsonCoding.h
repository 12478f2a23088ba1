#pragma once

#include <QDateTime>
#include <QJsonValue>

#include <optional>

namespace vimble {

/// How dates travel in JSON: the service's milliseconds since 1970, or the seconds since
/// 2001-01-01 that the library's own stored records use.
enum class DateCodingStrategy { millisecondsSince1970, secondsSinceReferenceDate };

/// A JSON number for `date` (a floating-point number, as the other side expects).
QJsonValue encodeDate(const QDateTime& date, DateCodingStrategy strategy);
/// The instant of a JSON number, to the nearest millisecond; none for anything else or an
/// instant out of range.
std::optional<QDateTime> decodeDate(const QJsonValue& value, DateCodingStrategy strategy);
/// An integral JSON number within the 64-bit signed range; none for anything else.
std::optional<qint64> decodeInteger(const QJsonValue& value);

} // namespace vimble
