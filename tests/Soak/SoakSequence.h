#pragma once

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

namespace vimble {
class APIFailureHandable;
}

namespace vimble::devservice {
struct Fault;
}

namespace vimble::test {

class ConsoleCapture;
class LocalServiceSession;

/// What one sequence found.
struct SoakReport {
    /// Broken invariants.
    QStringList violations;
    /// The batches as planned, to read a failure by.
    QStringList plan;
};

/// One sequence of the soak: a fresh local service and library, then batches of concurrent
/// calls over every service, with faults and token expiries drawn from the seed, and the
/// invariants checked after each batch. The same seed plans the same sequence.
class SoakSequence {
public:
    /// How long the client waits for data before it gives up; held answers cost this much.
    static constexpr std::chrono::milliseconds kClientTimeout { 1000 };

    /// `verbose` adds every request the service saw to the plan.
    explicit SoakSequence(quint64 seed, bool verbose = false);
    ~SoakSequence();

    SoakReport run();

private:
    struct CallState;
    struct Batch;
    using Handler = std::shared_ptr<APIFailureHandable>;
    /// A call that prepares the ground, given its failure handler and what to call once made.
    using PreparationCall = std::function<void(const Handler&, const std::function<void()>&)>;

    bool prepare();
    /// Sends `calls` at once, then again those that failed; whether all were made, else a
    /// violation naming `what`.
    bool makeAll(const QString& what, std::vector<PreparationCall> calls);
    bool registerDevice();
    void registerAgainWhenForgotten();
    void runBatch(int index);
    void planSession(Batch& batch);
    void planCalls(Batch& batch);
    void planFaults(Batch& batch);
    devservice::Fault drawFault();
    void injectFault(Batch& batch, const QString& method, const QString& path, const devservice::Fault& fault);
    void issue(Batch& batch);
    void checkCall(const Batch& batch, const CallState& state);
    void checkRenewals(const Batch& batch);
    void checkSession(const Batch& batch);
    void violation(const Batch& batch, const QString& text);
    bool chance(double probability);
    int between(int low, int high);

    quint64 seed_;
    bool verbose_;
    std::mt19937_64 random_;
    std::unique_ptr<LocalServiceSession> session_;
    ConsoleCapture* console_ = nullptr;
    SoakReport report_;
    qint64 holder_ = 0;
    qint64 topic_ = 0;
    qint64 otherTopic_ = 0;
    std::vector<qint64> messages_;
    std::size_t nextMessage_ = 0;
    /// A rename the service may have made without the client knowing: the stored nickname may be stale.
    bool renameUnknown_ = false;
};

} // namespace vimble::test
