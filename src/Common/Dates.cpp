#include "Common/Dates.h"

#include "Common/AppConstants.h"
#include "Platform/Foundation/Clock.h"
#include "Resources/Localizations.h"

#include <QLocale>

namespace vimble {

namespace {

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;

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
    // English whatever the interface language, so month names read the same everywhere.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date.toTimeZone(zone.value_or(displayZone_)), value(type));
}

QString Dates::relativeTime(const QDateTime& date) const
{
    if (!date.isValid())
        return toString(date, FormatterType::dayFullMonthYear);
    const QTimeZone zone = calendarZone();
    const QDateTime now = clock_.now();
    const QDateTime start = std::min(now, date).toTimeZone(zone);
    const QDateTime end = std::max(now, date).toTimeZone(zone);

    // Whole days as the calendar adds them, so a day across a daylight-saving change keeps its
    // clock time; what is left is counted in hours and minutes.
    qint64 days = start.date().daysTo(end.date());
    QDateTime stepped = start.addDays(days);
    while (days > 0 && stepped > end)
        stepped = start.addDays(--days);
    const qint64 rest = stepped.msecsTo(end);

    if (days == 0) {
        if (rest >= kMinute)
            return toString(date, FormatterType::hourAndMinute);
        return localizedString(Localizations::General::vimbleDateNow);
    }
    if (days == 1)
        return localizedString(Localizations::General::vimbleDateYesterday);
    if (days <= 7)
        return QString::number(days) + u' ' + localizedString(Localizations::General::vimbleDateDays);
    return toString(date, FormatterType::dayFullMonthYear);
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
