#pragma once

#include "devservice/Fault.h"

#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vimble::devservice {

/// One request the service saw, for tests that check what reached it.
struct SeenRequest {
    QString method;
    /// The path with its query.
    QString target;
    QByteArray body;
    /// The status the service answered or would have answered; 0 when it dropped the request unhandled.
    int status = 0;
    /// Whether a route handled the request (its changes are kept when `status` is 2xx).
    bool handled = false;
    /// Whether the client saw the service's own answer, rather than a fault.
    bool answered = true;
};

/// The faults armed for coming requests, and the record of requests seen. Thread-safe: requests
/// are served on several threads.
class FaultPlan {
public:
    /// The next `count` requests of `method` whose whole path matches `pathPattern` meet `fault`,
    /// after the faults armed before them are used up.
    void arm(const QString& method, const QString& pathPattern, int count, const Fault& fault);
    void disarm();
    /// The fault the request meets, taking it from the plan.
    std::optional<Fault> take(const std::string& method, const std::string& path);

    void setRecording(bool recording);
    bool recording() const { return recording_; }
    void record(SeenRequest request);
    std::vector<SeenRequest> takeSeen();

    /// Counts a request as being served while it lives, so tests can wait until the service is idle.
    class Serving {
    public:
        explicit Serving(FaultPlan& plan)
            : plan_(plan)
        {
            ++plan_.serving_;
        }
        ~Serving() { --plan_.serving_; }
        Serving(const Serving&) = delete;
        Serving& operator=(const Serving&) = delete;

    private:
        FaultPlan& plan_;
    };

    int serving() const { return serving_; }

    /// Tells held requests to stop waiting, as the service is stopping.
    void stop();
    bool stopping() const { return stopping_; }

    /// Blocks a gated request until the gates open, or the service stops.
    void waitAtGate();
    /// Lets every gated request waiting now go on.
    void openGates();
    /// How many gated requests wait now.
    int waitingAtGate() const { return waitingAtGate_; }

private:
    struct Armed {
        QString method;
        QRegularExpression path;
        int remaining = 0;
        Fault fault;
    };

    std::mutex mutex_;
    std::vector<Armed> armed_;
    std::atomic<bool> recording_ = false;
    std::vector<SeenRequest> seen_;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> serving_ = 0;
    std::condition_variable gate_;
    quint64 gateOpenings_ = 0;
    std::atomic<int> waitingAtGate_ = 0;
};

} // namespace vimble::devservice
