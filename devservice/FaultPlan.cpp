/*
 * Holds the armed faults, the record of seen requests and the gate that delays gated requests,
 * with every access to shared state taken under one mutex. take consumes armed faults in arming
 * order, and waitAtGate blocks until openGates or stop.
 */
#include "devservice/FaultPlan.h"

namespace vimble::devservice {

void FaultPlan::arm(const QString& method, const QString& pathPattern, int count, const Fault& fault)
{
    std::lock_guard lock(mutex_);
    // The pattern is anchored, so it must match the whole path and not merely a part of it.
    armed_.push_back({method, QRegularExpression(QRegularExpression::anchoredPattern(pathPattern)), count, fault});
}

void FaultPlan::disarm()
{
    std::lock_guard lock(mutex_);
    armed_.clear();
}

std::optional<Fault> FaultPlan::take(const std::string& method, const std::string& path)
{
    const QString requestMethod = QString::fromStdString(method);
    // The strings are converted before the lock is taken, to keep the critical section short.
    const QString requestPath = QString::fromStdString(path);
    std::lock_guard lock(mutex_);
    for (auto armed = armed_.begin(); armed != armed_.end(); ++armed) {
        if (armed->method != requestMethod || !armed->path.match(requestPath).hasMatch())
            continue;
        const Fault fault = armed->fault;
        // A fault armed with count 2 survives its first take with remaining 1, and is erased on
        // the second.
        if (--armed->remaining <= 0)
            armed_.erase(armed);
        return fault;
    }
    return std::nullopt;
}

void FaultPlan::stop()
{
    std::lock_guard lock(mutex_);
    stopping_ = true;
    gate_.notify_all();
}

void FaultPlan::waitAtGate()
{
    std::unique_lock lock(mutex_);
    // Waiters compare against the number of openings seen on arrival, so openGates releases only
    // the requests already waiting; a request arriving after it waits for the next opening.
    const quint64 opening = gateOpenings_;
    ++waitingAtGate_;
    gate_.wait(lock, [&] { return gateOpenings_ != opening || stopping_; });
    --waitingAtGate_;
}

void FaultPlan::openGates()
{
    std::lock_guard lock(mutex_);
    ++gateOpenings_;
    gate_.notify_all();
}

void FaultPlan::setRecording(bool recording)
{
    std::lock_guard lock(mutex_);
    recording_ = recording;
    // Turning recording off also drops what was recorded so far.
    if (!recording)
        seen_.clear();
}

void FaultPlan::record(SeenRequest request)
{
    std::lock_guard lock(mutex_);
    if (recording_)
        seen_.push_back(std::move(request));
}

std::vector<SeenRequest> FaultPlan::takeSeen()
{
    std::lock_guard lock(mutex_);
    return std::exchange(seen_, {});
}

} // namespace vimble::devservice
