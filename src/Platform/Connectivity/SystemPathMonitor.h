#pragma once

#include "Platform/Connectivity/PathMonitor.h"

#include <QMetaObject>
#include <QNetworkInformation>

#include <vector>

namespace vimble {

/// A path monitor over QNetworkInformation. Without a backend, and while the backend has not
/// evaluated the network yet, the path counts as usable: only a definite disconnection is not.
class SystemPathMonitor final : public PathMonitor {
public:
    SystemPathMonitor() = default;
    ~SystemPathMonitor() override;

    void start(UpdateHandler onUpdate) override;
    void cancel() override;
    NetworkPath currentPath() const override;

    /// The path for what the backend reports; `information` is null without a backend.
    static NetworkPath pathFor(const QNetworkInformation* information);
    static NetworkPath pathFor(QNetworkInformation::Reachability reachability,
                               QNetworkInformation::TransportMedium medium, bool metered);

private:
    std::vector<QMetaObject::Connection> connections_;
    bool started_ = false;
};

} // namespace vimble
