#pragma once

#include <cstddef>
#include <unordered_set>

namespace vimble {

class RetriableRequest;

/// The calls that are still going on: sent and not yet ended. A call enters when the pipeline
/// first sends it and leaves when it ends (nothing can retry it any more), so the store holds at
/// most the calls in progress. Main thread only.
class NetworkRequestsStorage {
public:
    static NetworkRequestsStorage& shared();

    void storeRequest(const RetriableRequest& request);
    void removeRequest(const RetriableRequest& request);
    bool contains(const RetriableRequest& request) const;
    std::size_t count() const { return requests_.size(); }
    void clearStorage() { requests_.clear(); }

private:
    std::unordered_set<const RetriableRequest*> requests_;
};

} // namespace vimble
