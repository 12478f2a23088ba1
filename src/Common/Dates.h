#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace vimble {

class Clock;

/// What the screens do with dates: fixed display formats, the short relative time of list rows and
/// calendar-day comparisons. Calendar arithmetic runs in the clock's (the device's current) time
/// zone; texts are formatted in the display zone with English month names in every interface
/// language, the words around them coming from the string table.
class Dates {
public:
    enum class FormatterType { dot, dash, dayFullMonth, dayFullMonthYear, dayMonth, hourAndMinute };

    /// The pattern of a format ("dd.MM.yyyy" for `dot`).
    static QString value(FormatterType type);

    /// Dates on the system clock, displayed in `AppConstants::timeZone()`.
    static const Dates& shared();

    Dates(const Clock& clock, QTimeZone displayZone);

    /// The date in `type`'s format, in `zone` or else the display zone.
    QString toString(const QDateTime& date, FormatterType type, const std::optional<QTimeZone>& zone = std::nullopt) const;

    /// "now" under a minute, the clock time under a day, "yesterday" for one day, "N days" for two
    /// to seven, the full date beyond; past and future spans count alike.
    QString relativeTime(const QDateTime& date) const;

    /// Relative times of many dates against one reading of the clock, as a list maps its rows.
    /// The zone and the moment are read once, and so is whether the zone keeps one offset for
    /// days around the moment; a date then mostly costs a division, and the full dates of one
    /// day are formatted once. Each text equals `relativeTime` at that moment. For one thread.
    class RelativeTimes {
    public:
        QString relativeTime(const QDateTime& date);

    private:
        friend class Dates;
        RelativeTimes(const Dates& dates, QDateTime now, QTimeZone zone);
        QString fullDate(const QDateTime& date);
        /// The display zone's offset at `date`, in seconds.
        int displayOffset(const QDateTime& date);

        const Dates& dates_;
        QDateTime now_;
        QTimeZone zone_;
        bool valid_ = false;
        bool steady_ = false;
        QHash<qint64, QString> fullDates_;  // by day in the display zone
        // The span between the display zone's clock changes the last date fell in.
        qint64 offsetFrom_ = 0;
        qint64 offsetUntil_ = 0;
        int offset_ = 0;
    };
    RelativeTimes relativeTimes() const;
    /// Whether 25 or more whole hours lie between the date and now; never for a future date.
    bool isDayPassed(const QDateTime& date) const;

    bool isSameDate(const QDateTime& date, const QDateTime& other) const;
    /// The date's calendar day is earlier than the other's.
    bool isBeforeDate(const QDateTime& date, const QDateTime& other) const;
    /// The date's calendar day is later than the other's.
    bool isAfterDate(const QDateTime& date, const QDateTime& other) const;
    /// `from`'s calendar day is earlier than the date's, by any number of days.
    bool isNextDay(const QDateTime& date, const QDateTime& from) const;

    /// The date moved by whole calendar days at the same clock time; none when out of range.
    std::optional<QDateTime> getDateFor(const QDateTime& date, int days) const;
    /// The start of that day; none for a day that does not exist.
    std::optional<QDateTime> from(int year, int month, int day) const;

private:
    QTimeZone calendarZone() const;
    /// The relative time of `date` seen from `now` in `zone`, worked out in full.
    QString relativeTime(const QDateTime& date, const QDateTime& now, const QTimeZone& zone) const;
    /// The text for whole calendar days between the date and now and the time left over.
    QString relativeText(const QDateTime& date, qint64 days, qint64 rest) const;

    const Clock& clock_;
    QTimeZone displayZone_;
};

} // namespace vimble
