/*
 * Each monitor registers a handler with its network when started. setPath stores the new path and
 * then calls every handler, and the handler of a cancelled or restarted monitor does nothing.
 */
#include "support/FakeNetwork.h"

namespace vimble::test {

class FakeNetwork::Monitor final : public PathMonitor {
public:
    Monitor(FakeNetwork& network, std::weak_ptr<int> alive)
        : network_(network)
        , alive_(std::move(alive))
    {
    }

    void start(UpdateHandler onUpdate) override
    {
        running_ = std::make_shared<bool>(true);
        // The handler holds only a weak flag. Cancel clears the flag, and a later start replaces
        // it, so the old handler's lock fails.
        network_.handlers_.push_back([running = std::weak_ptr<bool>(running_), onUpdate] {
            if (auto flag = running.lock(); flag && *flag)
                onUpdate();
        });
    }

    void cancel() override
    {
        if (running_)
            *running_ = false;
        // `alive_` expires once the network is destroyed, so a late cancel leaves the counter
        // alone.
        if (!alive_.expired())
            ++network_.monitorsCancelled;
    }

    NetworkPath currentPath() const override { return network_.path; }

private:
    FakeNetwork& network_;
    std::weak_ptr<int> alive_;
    std::shared_ptr<bool> running_;
};

void FakeNetwork::setPath(NetworkPath newPath)
{
    path = std::move(newPath);
    for (const auto& handler : handlers_)
        handler();
}

void FakeNetwork::setConnected(bool connected)
{
    NetworkPath newPath = path;
    // Keeps the rest of the current path and changes only its status.
    newPath.status = connected ? NetworkPath::Status::satisfied : NetworkPath::Status::unsatisfied;
    setPath(newPath);
}

NetworkStatus::MonitorFactory FakeNetwork::factory()
{
    return [this] {
        ++monitorsMade;
        return std::make_unique<Monitor>(*this, alive_);
    };
}

} // namespace vimble::test
