#pragma once

#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/StoreModel.h"
#include "Platform/Store/StoreQueryStream.h"

#include <memory>

namespace vimble {

/// A stream of the current results of one store query, as value snapshots. Copies share one
/// stream. Lists go out on the store's queue; see `StoreQueryStream` for when.
template <class Entity>
class CDPublisher {
public:
    CDPublisher(FetchRequest<Entity> request, const std::shared_ptr<SqlStore>& context)
        : request_(std::make_shared<FetchRequest<Entity>>(request))
        , stream_(StoreQueryStream<Entity>::make(context, storeFetch(request), &EntityTraits<Entity>::fromRow))
    {
    }

    Publisher<QList<Entity>> publisher() const { return stream_->publisher(); }
    operator Publisher<QList<Entity>>() const { return publisher(); }

    /// Replaces the query (a later first subscriber fetches it too), fetches it now and sends
    /// the result, even when it equals the last list or nobody listens.
    void updateFetchRequest(FetchRequest<Entity> request)
    {
        *request_ = request;
        stream_->updateFetchRequest(storeFetch(request));
    }

    /// Fetches again and sends the result; nothing while nobody listens.
    void triggerFetch() { stream_->triggerFetch(); }

    FetchRequest<Entity> request() const { return *request_; }
    int subscriptionCount() const { return stream_->subscriptionCount(); }

private:
    std::shared_ptr<FetchRequest<Entity>> request_;
    std::shared_ptr<StoreQueryStream<Entity>> stream_;
};

} // namespace vimble
