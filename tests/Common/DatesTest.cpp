/*
 * Checks the date texts and calendar arithmetic of Dates, which reads the current moment from a
 * clock and formats in a display zone. Most tests use a fake clock fixed at noon on 15 March 2021
 * in Berlin and a Dates bound to Berlin, so spans are measured back from that moment. Two tests
 * compare the batch from relativeTimes() with the per-call relativeTime() across many zones and
 * clock changes. One test reruns this binary with TZ set, to check that the shared instance
 * follows the system zone.
 */
#include "Common/Dates.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Locale.h"
#include "Resources/Localizations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <iostream>

using namespace vimble;
using namespace std::chrono;

namespace {

const QTimeZone kBerlin("Europe/Berlin");

// Builds a Berlin wall-clock moment; the seconds default to zero.
QDateTime berlin(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), kBerlin);
}

// Reads the key's text in the current language, so the expectations follow the same localization
// as the code under test.
QString text(Localizations::General key)
{
    return localizedString(key);
}

class DatesTest : public ::testing::Test {
protected:
    // Every Berlin moment would be wrong with an invalid zone, so the fixture stops early if the
    // zone database lacks it.
    void SetUp() override { ASSERT_TRUE(kBerlin.isValid()); }

    // 15 March 2021, 12:00 in Berlin, two weeks before the clocks go forward.
    FakeClock clock { berlin(2021, 3, 15, 12, 0), kBerlin };
    Dates dates { clock, kBerlin };
};

// One relative-time case. expected builds the text lazily, so the localization is read while the
// test runs.
struct SpanCase {
    const char* label;
    milliseconds age; // negative for a date in the future
    std::function<QString()> expected;
};

void PrintTo(const SpanCase& c, std::ostream* os)
{
    *os << c.label;
}

class RelativeTime : public DatesTest, public ::testing::WithParamInterface<SpanCase> { };

// Gives the number, a space and the localized days word; for example, daysText(2) is "2 " followed
// by that word.
QString daysText(int count)
{
    return QString::number(count) + u' ' + text(Localizations::General::vimbleDateDays);
}

} // namespace

TEST_P(RelativeTime, FollowsTheSpanBetweenDateAndNow)
{
    // Subtracting the age means a negative age puts the date in the future.
    const QDateTime date = clock.now().addMSecs(-GetParam().age.count());
    EXPECT_EQ(dates.relativeTime(date), GetParam().expected());
}

// From 12:00 the cases trace these bands. Under a minute reads as now. From one minute to just
// under a day, the date's clock time is shown; for example, 3 h 20 s back is 08:59:40, shown as
// 08:59. From 24 to just under 48 hours is yesterday. From two days to 7 days 23 hours is a day
// count, and 8 days back is the full date. Future dates use the size of the span, so 3 days ahead
// reads as 3 days.
INSTANTIATE_TEST_SUITE_P(
    Spans, RelativeTime,
    ::testing::Values(
        SpanCase { "zero", 0s, [] { return text(Localizations::General::vimbleDateNow); } },
        SpanCase { "fiftyNineSeconds", 59s, [] { return text(Localizations::General::vimbleDateNow); } },
        SpanCase { "oneMinuteShowsClockTime", 60s, [] { return QStringLiteral("11:59"); } },
        SpanCase { "threeHoursTwentySeconds", 3h + 20s, [] { return QStringLiteral("08:59"); } },
        SpanCase { "justUnderADayShowsClockTime", 23h + 59min, [] { return QStringLiteral("12:01"); } },
        SpanCase { "exactlyADay", 24h, [] { return text(Localizations::General::vimbleDateYesterday); } },
        SpanCase { "justUnderTwoDays", 47h + 59min, [] { return text(Localizations::General::vimbleDateYesterday); } },
        SpanCase { "twoDays", 48h, [] { return daysText(2); } },
        SpanCase { "sevenDaysTwentyThreeHours", 7 * 24h + 23h, [] { return daysText(7); } },
        SpanCase { "eightDaysShowTheDate", 8 * 24h, [] { return QStringLiteral("7 March 2021"); } },
        SpanCase { "threeDaysAhead", -3 * 24h, [] { return daysText(3); } },
        SpanCase { "thirtySecondsAhead", -30s, [] { return text(Localizations::General::vimbleDateNow); } }),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DatesTest, ADayAcrossTheClockChangeIsACalendarDay)
{
    // From Saturday noon to Sunday noon is 23 hours when the clocks go forward in between.
    clock.setNow(berlin(2021, 3, 28, 12, 0));
    const QDateTime saturdayNoon = berlin(2021, 3, 27, 12, 0);
    // Confirms that the clocks went forward that night, so the elapsed span is 23 hours, not 24.
    ASSERT_EQ(saturdayNoon.secsTo(clock.now()), 23 * 3600);

    // Only 23 real hours have passed, yet a whole calendar day lies between the two noons, so the
    // text is yesterday instead of a clock time.
    EXPECT_EQ(dates.relativeTime(saturdayNoon), text(Localizations::General::vimbleDateYesterday));
    // One minute later, 22 hours 59 minutes back, the date shows its clock time 12:01 again.
    EXPECT_EQ(dates.relativeTime(saturdayNoon.addSecs(60)), QStringLiteral("12:01"));
}

// The batch works most dates out without the calendar; wherever that could differ (zones whose
// offset changes near now, moments near midnight or near a clock change, spans at the edges of
// each text), it must give exactly what the full computation gives.
TEST(DatesRelativeTimes, MatchTheFullComputationAcrossZonesMidnightsAndClockChanges)
{
    // UTC, with no clock changes, is tested alongside zones that have summer time, half-hour
    // offsets or irregular changes.
    const QList<QByteArray> zoneIds { "UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata",
                                      "Australia/Lord_Howe", "Pacific/Apia" };
    const QList<qint64> spans = [] {
        using namespace std::chrono;
        // These spans sit around the small boundaries: 0 ms, 1 ms, just under one minute, exactly
        // one minute, and one hour.
        QList<qint64> positive { 0, 1, 59'999, 60'000, 3'600'000 };
        for (auto day : { 1, 2, 7, 8, 9, 10, 11, 30, 400 }) {
            const qint64 msecs = duration_cast<milliseconds>(days(day)).count();
            // For each day count, this adds the exact value and the values an hour, a minute and a
            // millisecond either side. For 1 day these include 86'340'000, 86'399'999, 86'400'000
            // and 86'400'001.
            positive += { msecs - 3'600'000, msecs - 60'000, msecs - 1, msecs, msecs + 1, msecs + 3'600'000 };
        }
        QList<qint64> both;
        // Each span is also negated so future dates are covered; zero appears twice.
        for (qint64 span : positive)
            both += { span, -span };
        return both;
    }();

    int compared = 0;
    QStringList differences;
    for (const QByteArray& id : zoneIds) {
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid()) << id.constData();
        // Midnights and noon of an ordinary day, and moments around the zone's clock changes of
        // 2011 (Apia skipped a whole day that year) and 2021.
        QList<QDateTime> nows;
        for (const QTime& time : { QTime(0, 0), QTime(0, 0, 30), QTime(12, 0), QTime(23, 59, 59, 999) })
            nows.append(QDateTime(QDate(2021, 6, 15), time, zone));
        for (int year : { 2011, 2021 }) {
            // Transitions are searched within each calendar year, counted in UTC.
            QDateTime after(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc());
            for (const QTimeZone::OffsetData& change : zone.transitions(after, after.addYears(1))) {
                // Adds moments at each change and at 1 hour, 12 hours and 9 to 11 days either
                // side, so spans near the day-count and full-date bands straddle the change.
                for (qint64 hours : { 0, 1, -1, 12, -12, 24 * 9, -24 * 9, 24 * 10, -24 * 10, 24 * 11, -24 * 11 })
                    nows.append(change.atUtc.addMSecs(hours * 3'600'000));
                // The last millisecond before the change, still on the old offset.
                nows.append(change.atUtc.addMSecs(-1));
            }
        }
        // Each moment is shown both in its own zone and in Kolkata, so the clock's zone and the
        // display zone can differ.
        for (const QTimeZone& display : { zone, QTimeZone("Asia/Kolkata") }) {
            for (const QDateTime& now : nows) {
                FakeClock clock(now, zone);
                const Dates dates(clock, display);
                // One batch is made per moment and reused for every span below.
                Dates::RelativeTimes batch = dates.relativeTimes();
                for (qint64 span : spans) {
                    const QDateTime date = now.addMSecs(-span);
                    const QString fast = batch.relativeTime(date);
                    const QString full = dates.relativeTime(date);
                    ++compared;
                    if (fast != full)
                        differences.append(QStringLiteral("%1 now %2 span %3: %4 instead of %5")
                                               .arg(QString::fromLatin1(id), now.toString(Qt::ISODateWithMs))
                                               .arg(span)
                                               .arg(fast, full));
                }
            }
        }
    }
    // Makes sure the loops really compared many pairs and did not pass on an empty set.
    EXPECT_GT(compared, 10'000);
    // Reports only the first ten differences, to keep a failure readable.
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differ, first: "
                                       << differences.mid(0, 10).join(u'\n').toStdString();
}

// One batch reads dates on both sides of the display zone's clock changes, in either order; where
// a change falls at midnight the offset decides the day.
TEST(DatesRelativeTimes, FullDatesAroundClockChangesMatchTheFullComputation)
{
    // UTC serves here as a zone without any changes.
    for (const QByteArray& id : { QByteArray("America/Santiago"), QByteArray("Asia/Beirut"),
                                  QByteArray("Australia/Lord_Howe"), QByteArray("UTC") }) {
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid()) << id.constData();
        const QDateTime yearStart(QDate(2021, 1, 1), QTime(0, 0), QTimeZone::utc());
        // Two fixed moments of 2021 away from the changes, then each change itself, a millisecond
        // either side of it and an hour before it.
        QList<QDateTime> moments { yearStart.addDays(40), yearStart.addDays(200) };
        for (const QTimeZone::OffsetData& change : zone.transitions(yearStart, yearStart.addYears(1))) {
            for (qint64 shift : { 0, -1, 1, -3'600'000 })
                moments.append(change.atUtc.addMSecs(shift));
        }
        // The same moments in reverse, so whatever a batch keeps between calls is exercised in
        // both directions.
        QList<QDateTime> backwards(moments.crbegin(), moments.crend());
        for (const QList<QDateTime>& order : { moments, backwards }) {
            // The clock is set more than a year after every moment, so all of them read as full
            // dates.
            FakeClock clock(QDateTime(QDate(2022, 6, 15), QTime(12, 0), zone), zone);
            const Dates dates(clock, zone);
            Dates::RelativeTimes batch = dates.relativeTimes();
            for (const QDateTime& date : order)
                EXPECT_EQ(batch.relativeTime(date), dates.relativeTime(date))
                    << id.constData() << " " << date.toString(Qt::ISODateWithMs).toStdString();
        }
    }
}

TEST_F(DatesTest, RelativeTimesOfABatchAreAsOfWhenItWasMade)
{
    // The batch captures the moment 12:00.
    Dates::RelativeTimes batch = dates.relativeTimes();
    const QDateTime date = clock.now().addSecs(-30);
    clock.advance(2 * 60 * 1000);
    // The batch still measures from 12:00, so 30 seconds back reads as now. The full call sees 2
    // minutes 30 seconds and gives the clock time 11:59.
    EXPECT_EQ(batch.relativeTime(date), text(Localizations::General::vimbleDateNow));
    EXPECT_EQ(dates.relativeTime(date), QStringLiteral("11:59"));
    // An invalid date gives the same text either way.
    EXPECT_EQ(batch.relativeTime(QDateTime()), dates.relativeTime(QDateTime()));
}

TEST_F(DatesTest, MonthNamesStayEnglishInARussianInterface)
{
    // Saves the default locale and restores it after the calls, so later tests keep their
    // language.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString longAgo = dates.relativeTime(berlin(2021, 3, 5, 14, 7));
    const QString twoDays = dates.relativeTime(clock.now().addDays(-2));
    QLocale::setDefault(previous);

    // Full dates keep English month names under a Russian default locale, while the days word
    // comes from the Russian localization.
    EXPECT_EQ(longAgo, QStringLiteral("5 March 2021"));
    EXPECT_EQ(twoDays, QStringLiteral("2 ") + stringValue(LocalizedStringKey(QStringLiteral("vimbleDateDays")),
                                                          Locale(QStringLiteral("ru"))));
}

TEST_F(DatesTest, DayPassesAfterTwentyFiveWholeHours)
{
    const QDateTime now = clock.now();
    // 24 hours 59 minutes back is not yet a passed day, but 25 hours is.
    EXPECT_FALSE(dates.isDayPassed(now.addSecs(-(24 * 3600 + 59 * 60))));
    EXPECT_TRUE(dates.isDayPassed(now.addSecs(-25 * 3600)));
    // A date in the future does not count as passed, while an invalid date does.
    EXPECT_FALSE(dates.isDayPassed(now.addSecs(30 * 3600)));
    EXPECT_TRUE(dates.isDayPassed(QDateTime()));
}

TEST_F(DatesTest, FormatsInTheDisplayZoneOrTheOneGiven)
{
    const QDateTime date = berlin(2021, 3, 5, 14, 7);
    EXPECT_EQ(dates.toString(date, Dates::FormatterType::dot), QStringLiteral("05.03.2021"));
    EXPECT_EQ(dates.toString(date, Dates::FormatterType::dash), QStringLiteral("2021-03-05"));
    EXPECT_EQ(dates.toString(date, Dates::FormatterType::dayFullMonth), QStringLiteral("5 March"));
    EXPECT_EQ(dates.toString(date, Dates::FormatterType::dayMonth), QStringLiteral("05.03."));
    EXPECT_EQ(dates.toString(date, Dates::FormatterType::hourAndMinute), QStringLiteral("14:07"));
    // On 5 March Berlin is one hour ahead of UTC, so 14:07 there is 13:07 in UTC, whether the zone
    // is passed per call or set on the Dates.
    EXPECT_EQ(dates.toString(date, Dates::FormatterType::hourAndMinute, QTimeZone::utc()), QStringLiteral("13:07"));

    const Dates inUtc(clock, QTimeZone::utc());
    EXPECT_EQ(inUtc.toString(date, Dates::FormatterType::hourAndMinute), QStringLiteral("13:07"));
}

TEST_F(DatesTest, ComparesCalendarDaysOfTheDevicesZone)
{
    const QDateTime morning = berlin(2021, 3, 5, 0, 0);
    const QDateTime night = berlin(2021, 3, 5, 23, 59);
    const QDateTime nextMorning = berlin(2021, 3, 6, 0, 1);

    // Days are taken in the display zone, so midnight and 23:59 on 5 March are the same day.
    EXPECT_TRUE(dates.isSameDate(morning, night));
    EXPECT_TRUE(dates.isBeforeDate(night, nextMorning));
    EXPECT_FALSE(dates.isBeforeDate(morning, night));
    EXPECT_TRUE(dates.isAfterDate(nextMorning, night));
    // 6 March is later than 3 March, so isNextDay is true even with two days between them; within
    // one day it is false.
    EXPECT_TRUE(dates.isNextDay(nextMorning, morning.addDays(-2)));
    EXPECT_FALSE(dates.isNextDay(night, morning));
    // The same day in UTC is two days in Berlin.
    EXPECT_FALSE(dates.isSameDate(QDateTime(QDate(2021, 3, 5), QTime(22, 30), QTimeZone::utc()),
                                  QDateTime(QDate(2021, 3, 5), QTime(23, 30), QTimeZone::utc())));
}

TEST_F(DatesTest, MovesAndMakesCalendarDays)
{
    // Adding a day keeps the wall-clock time across month ends, in both directions.
    EXPECT_EQ(dates.getDateFor(berlin(2021, 1, 31, 9, 30), 1), berlin(2021, 2, 1, 9, 30));
    EXPECT_EQ(dates.getDateFor(berlin(2021, 3, 1, 9, 30), -1), berlin(2021, 2, 28, 9, 30));
    // Across the night the clocks go forward, noon stays noon even though only 23 hours pass.
    EXPECT_EQ(dates.getDateFor(berlin(2021, 3, 27, 12, 0), 1), berlin(2021, 3, 28, 12, 0));
    // An invalid date gives no result.
    EXPECT_EQ(dates.getDateFor(QDateTime(), 1), std::nullopt);

    // from makes midnight of the given day in the display zone; in Berlin in March that is 23:00
    // UTC on the day before.
    EXPECT_EQ(dates.from(2021, 3, 5), QDateTime(QDate(2021, 3, 4), QTime(23, 0), QTimeZone::utc()));
    // An impossible day such as 30 February gives no result.
    EXPECT_EQ(dates.from(2021, 2, 30), std::nullopt);
}

// Run in a child process by the next test, in the zone it chooses.
TEST(DatesShared, DISABLED_PrintTimeOfDay)
{
    // 14:07 UTC, printed by the shared instance in the child's zone.
    const QDateTime date(QDate(2021, 3, 5), QTime(14, 7), QTimeZone::utc());
    std::cout << "TIME:" << Dates::shared().toString(date, Dates::FormatterType::hourAndMinute).toStdString()
              << std::endl;
}

TEST(DatesShared, DisplaysInTheSystemZone)
{
    // A zone far from UTC and without summer time, so no other zone gives the same text.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TZ is set only in the child's environment, so this process keeps its own zone.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Kolkata"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                { "--gtest_also_run_disabled_tests", "--gtest_filter=DatesShared.DISABLED_PrintTimeOfDay" });
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("TIME:(\\S+)")).match(output);
    ASSERT_TRUE(match.hasMatch()) << output.toStdString();
    // Kolkata is five and a half hours ahead of UTC, so 14:07 UTC reads 19:37.
    EXPECT_EQ(match.captured(1), QStringLiteral("19:37"));
}
