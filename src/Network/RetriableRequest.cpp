/*
 * Holds one endpoint call and a weak link to its NetworkManager, a friend that keeps sendCount_
 * and stored_. retry sends again through the manager only while canRetry holds, and the destructor
 * takes a stored call out of the manager's request store if the manager still exists.
 */
#include "Network/RetriableRequest.h"

#include "Network/NetworkManager.h"
#include "Network/NetworkRequestsStorage.h"

namespace vimble {

RetriableRequest::RetriableRequest(std::shared_ptr<const TargetTypeSettings> target, NetworkManager& manager)
    : target_(std::move(target))
    , manager_(manager.self_)
{
}

RetriableRequest::~RetriableRequest()
{
    if (!stored_)
        return;
    if (auto manager = manager_.lock())
        (*manager)->requestsStorage().removeRequest(*this);
}

std::type_index RetriableRequest::endpointType() const
{
    const TargetTypeSettings& target = *target_;
    // typeid of the dereferenced polymorphic reference gives the concrete endpoint class, not
    // TargetTypeSettings.
    return std::type_index(typeid(target));
}

std::optional<AnyRequestCancellable> RetriableRequest::retry(Completion completion)
{
    auto manager = manager_.lock();
    if (!manager || !canRetry())
        return std::nullopt;
    return (*manager)->send(shared_from_this(), std::move(completion));
}

} // namespace vimble
