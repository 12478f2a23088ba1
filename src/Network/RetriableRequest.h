#pragma once

#include "Network/AnyRequestCancellable.h"
#include "Network/NetworkResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

namespace vimble {

class NetworkManager;
class TargetTypeSettings;

/// One call of an endpoint: the endpoint value it sends, and how often it was sent. A call can
/// be sent again once, after its session was renewed; its answers always go to the call's own
/// processing. The call leaves the request store when the last reference to it goes.
class RetriableRequest : public std::enable_shared_from_this<RetriableRequest> {
public:
    using Completion = std::function<void(NetworkResult)>;

    RetriableRequest(std::shared_ptr<const TargetTypeSettings> target, NetworkManager& manager);
    ~RetriableRequest();

    RetriableRequest(const RetriableRequest&) = delete;
    RetriableRequest& operator=(const RetriableRequest&) = delete;

    const TargetTypeSettings& target() const { return *target_; }
    /// The endpoint definition the call belongs to.
    std::type_index endpointType() const;
    int sendCount() const { return sendCount_; }
    /// Whether a re-send is still allowed: only after the first send.
    bool canRetry() const { return sendCount_ == 1; }

    /// Sends the call again through its pipeline. None when refused offline (the completion has
    /// then already run) or when the call was already re-sent (the completion never runs).
    std::optional<AnyRequestCancellable> retry(Completion completion);

private:
    friend class NetworkManager;

    std::shared_ptr<const TargetTypeSettings> target_;
    std::weak_ptr<NetworkManager*> manager_;
    int sendCount_ = 0;
    bool stored_ = false;
};

} // namespace vimble
