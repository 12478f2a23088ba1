#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <mutex>

namespace vimble {

/// The wall clock and the device's time zone. Code that shows or compares dates reads them here
/// so that tests can fix both.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current instant, in UTC with millisecond precision.
    virtual QDateTime now() const = 0;
    /// The device's current time zone.
    virtual QTimeZone timeZone() const = 0;

    static Clock& system();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QTimeZone timeZone() const override;
};

/// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000, QTimeZone::utc()),
                       QTimeZone zone = QTimeZone::utc());

    QDateTime now() const override;
    QTimeZone timeZone() const override;

    void setNow(QDateTime now);
    void setTimeZone(QTimeZone zone);
    void advance(qint64 milliseconds);

private:
    mutable std::mutex mutex_;
    QDateTime now_;
    QTimeZone zone_;
};

} // namespace vimble
