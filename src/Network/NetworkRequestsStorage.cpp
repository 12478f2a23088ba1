/*
 * Tracks calls in progress by their address, so storing one twice or removing one never stored
 * changes nothing, and only that same object counts as contained.
 */
#include "Network/NetworkRequestsStorage.h"

namespace vimble {

NetworkRequestsStorage& NetworkRequestsStorage::shared()
{
    static NetworkRequestsStorage storage;
    return storage;
}

void NetworkRequestsStorage::storeRequest(const RetriableRequest& request)
{
    requests_.insert(&request);
}

void NetworkRequestsStorage::removeRequest(const RetriableRequest& request)
{
    requests_.erase(&request);
}

bool NetworkRequestsStorage::contains(const RetriableRequest& request) const
{
    return requests_.count(&request) > 0;
}

} // namespace vimble
