#include "Platform/Foundation/Clock.h"

namespace vimble {

// Hands out one process-wide system clock, made on first use. The fake clock keeps its instant in
// UTC and locks each access, so a test may move it while other threads read it.
Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

QTimeZone SystemClock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

FakeClock::FakeClock(QDateTime now, QTimeZone zone)
    : now_(now.toUTC())
    , zone_(std::move(zone))
{
}

QDateTime FakeClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

QTimeZone FakeClock::timeZone() const
{
    std::lock_guard lock(mutex_);
    return zone_;
}

void FakeClock::setNow(QDateTime now)
{
    std::lock_guard lock(mutex_);
    now_ = now.toUTC();
}

void FakeClock::setTimeZone(QTimeZone zone)
{
    std::lock_guard lock(mutex_);
    zone_ = std::move(zone);
}

// A negative count moves the clock back.
void FakeClock::advance(qint64 milliseconds)
{
    std::lock_guard lock(mutex_);
    now_ = now_.addMSecs(milliseconds);
}

} // namespace vimble
