#include "Common/Dates.h"

#include "Common/AppConstants.h"
#include "Platform/Foundation/Clock.h"
#include "Resources/Localizations.h"

#include <QLocale>
#include <QtNumeric>

#include <limits>

namespace vimble {

namespace {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
/// Beyond this many calendar days a relative time is the full date.
constexpr qint64 kCountedDays = 7;
/// Moments further apart have more than `kCountedDays` calendar days between them in every zone:
/// a zone's offsets all lie within about 31 hours of each other, less than the two spare days.
constexpr qint64 kFarSpan = (kCountedDays + 3) * kDay;
constexpr qint64 kJulianDayOfEpoch = 2440588;

/// English whatever the interface language, so month names read the same everywhere.
template <class Moment>
QString englishText(const Moment& moment, const QString& pattern)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(moment, pattern);
}

qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// Whether the zone keeps one offset from a day before `from` to a day after `to`.
bool keepsOneOffset(const QTimeZone& zone, const QDateTime& from, const QDateTime& to)
{
    if (!zone.hasTransitions())
        return true;
    const QTimeZone::OffsetData last = zone.previousTransition(to.addMSecs(kDay));
    return !last.atUtc.isValid() || last.atUtc <= from.addMSecs(-kDay);
}

} // namespace

QString Dates::value(FormatterType type)
{
    switch (type) {
    case FormatterType::dot:
        return QStringLiteral("dd.MM.yyyy");
    case FormatterType::dash:
        return QStringLiteral("yyyy-MM-dd");
    case FormatterType::dayFullMonth:
        return QStringLiteral("d MMMM");
    case FormatterType::dayFullMonthYear:
        return QStringLiteral("d MMMM yyyy");
    case FormatterType::dayMonth:
        return QStringLiteral("dd.MM.");
    case FormatterType::hourAndMinute:
        return QStringLiteral("HH:mm");
    }
    return QString();
}

const Dates& Dates::shared()
{
    static const Dates dates(Clock::system(), AppConstants::timeZone());
    return dates;
}

Dates::Dates(const Clock& clock, QTimeZone displayZone)
    : clock_(clock)
    , displayZone_(std::move(displayZone))
{
}

QTimeZone Dates::calendarZone() const
{
    return clock_.timeZone();
}

QString Dates::toString(const QDateTime& date, FormatterType type, const std::optional<QTimeZone>& zone) const
{
    return englishText(date.toTimeZone(zone.value_or(displayZone_)), value(type));
}

QString Dates::relativeTime(const QDateTime& date) const
{
    return relativeTime(date, clock_.now(), calendarZone());
}

QString Dates::relativeTime(const QDateTime& date, const QDateTime& now, const QTimeZone& zone) const
{
    if (!date.isValid())
        return toString(date, FormatterType::dayFullMonthYear);
    const QDateTime start = std::min(now, date).toTimeZone(zone);
    const QDateTime end = std::max(now, date).toTimeZone(zone);

    // Whole days as the calendar adds them, so a day across a daylight-saving change keeps its
    // clock time; what is left is counted in hours and minutes.
    qint64 days = start.date().daysTo(end.date());
    QDateTime stepped = start.addDays(days);
    while (days > 0 && stepped > end)
        stepped = start.addDays(--days);
    return relativeText(date, days, stepped.msecsTo(end));
}

QString Dates::relativeText(const QDateTime& date, qint64 days, qint64 rest) const
{
    if (days == 0) {
        if (rest >= kMinute)
            return toString(date, FormatterType::hourAndMinute);
        return localizedString(Localizations::General::vimbleDateNow);
    }
    if (days == 1)
        return localizedString(Localizations::General::vimbleDateYesterday);
    if (days <= kCountedDays)
        return QString::number(days) + u' ' + localizedString(Localizations::General::vimbleDateDays);
    return toString(date, FormatterType::dayFullMonthYear);
}

Dates::RelativeTimes Dates::relativeTimes() const
{
    return RelativeTimes(*this, clock_.now(), calendarZone());
}

Dates::RelativeTimes::RelativeTimes(const Dates& dates, QDateTime now, QTimeZone zone)
    : dates_(dates)
    , now_(std::move(now))
    , zone_(std::move(zone))
{
    valid_ = now_.isValid() && zone_.isValid() && dates_.displayZone_.isValid();
    // Where the offset stays the same, calendar days are 24 hours long.
    steady_ = valid_ && keepsOneOffset(zone_, now_.addMSecs(-kFarSpan), now_.addMSecs(kFarSpan));
}

QString Dates::RelativeTimes::relativeTime(const QDateTime& date)
{
    const qint64 at = date.toMSecsSinceEpoch();
    const qint64 nowAt = now_.toMSecsSinceEpoch();
    qint64 span = 0;
    if (!valid_ || !date.isValid() || qSubOverflow(std::max(at, nowAt), std::min(at, nowAt), &span))
        return dates_.relativeTime(date, now_, zone_);
    if (span >= kFarSpan)
        return fullDate(date);
    if (!steady_)
        return dates_.relativeTime(date, now_, zone_);
    const qint64 days = span / kDay;
    if (days > kCountedDays)
        return fullDate(date);
    return dates_.relativeText(date, days, span % kDay);
}

QString Dates::RelativeTimes::fullDate(const QDateTime& date)
{
    const qint64 local = date.toMSecsSinceEpoch() + qint64(displayOffset(date)) * 1000;
    const qint64 day = floorDiv(local, kDay);
    auto found = fullDates_.constFind(day);
    if (found == fullDates_.cend())
        found = fullDates_.insert(day, englishText(QDate::fromJulianDay(day + kJulianDayOfEpoch),
                                                   value(FormatterType::dayFullMonthYear)));
    return *found;
}

int Dates::RelativeTimes::displayOffset(const QDateTime& date)
{
    // The dates of a list mostly lie between the same two clock changes, which spares asking the
    // zone for each of them.
    const qint64 at = date.toMSecsSinceEpoch();
    if (at >= offsetFrom_ && at < offsetUntil_)
        return offset_;
    const QTimeZone& zone = dates_.displayZone_;
    offset_ = zone.offsetFromUtc(date);
    offsetFrom_ = std::numeric_limits<qint64>::min();
    offsetUntil_ = std::numeric_limits<qint64>::max();
    if (zone.hasTransitions()) {
        // The last change at or before the date, and the first one after it.
        const QTimeZone::OffsetData last = zone.previousTransition(date.addMSecs(1));
        const QTimeZone::OffsetData next = zone.nextTransition(date);
        if (last.atUtc.isValid())
            offsetFrom_ = last.atUtc.toMSecsSinceEpoch();
        if (next.atUtc.isValid())
            offsetUntil_ = next.atUtc.toMSecsSinceEpoch();
        // Whatever the zone says of its changes, this date's own offset stands for itself.
        if (at < offsetFrom_ || at >= offsetUntil_) {
            offsetFrom_ = at;
            offsetUntil_ = at + 1;
        }
    }
    return offset_;
}

bool Dates::isDayPassed(const QDateTime& date) const
{
    if (!date.isValid())
        return true;
    // Whole hours, cut towards zero, so a future date counts negative.
    const qint64 hours = date.msecsTo(clock_.now()) / kHour;
    return hours >= 25;
}

bool Dates::isSameDate(const QDateTime& date, const QDateTime& other) const
{
    return date.toTimeZone(calendarZone()).date() == other.toTimeZone(calendarZone()).date();
}

bool Dates::isBeforeDate(const QDateTime& date, const QDateTime& other) const
{
    return date.toTimeZone(calendarZone()).date() < other.toTimeZone(calendarZone()).date();
}

bool Dates::isAfterDate(const QDateTime& date, const QDateTime& other) const
{
    return date.toTimeZone(calendarZone()).date() > other.toTimeZone(calendarZone()).date();
}

bool Dates::isNextDay(const QDateTime& date, const QDateTime& from) const
{
    return isBeforeDate(from, date);
}

std::optional<QDateTime> Dates::getDateFor(const QDateTime& date, int days) const
{
    const QDateTime moved = date.toTimeZone(calendarZone()).addDays(days);
    if (!moved.isValid())
        return std::nullopt;
    return moved.toUTC();
}

std::optional<QDateTime> Dates::from(int year, int month, int day) const
{
    const QDate calendarDay(year, month, day);
    if (!calendarDay.isValid())
        return std::nullopt;
    return calendarDay.startOfDay(calendarZone()).toUTC();
}

} // namespace vimble
