#pragma once

#include "Platform/Reactive/Subjects.h"
#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"
#include "Platform/Store/StoreFetch.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vimble {

/// The current results of one fetch as a stream of value snapshots. It watches the store only
/// while somebody listens: the first subscriber starts a fetch, the last cancellation stops the
/// watching, and a later subscriber first gets the last list sent.
///
/// The fetch's limit applies to the first fetch and to asked-for re-fetches only: rows written
/// later that match join the list beyond it, as a paged list needs to grow. Lists go out on the
/// store's queue, only when they changed; `triggerFetch` always sends. A failed fetch ends the
/// stream for good.
template <class T>
class StoreQueryStream : public std::enable_shared_from_this<StoreQueryStream<T>> {
public:
    using Decode = std::function<T(const StoreRow&)>;

    static std::shared_ptr<StoreQueryStream> make(const std::shared_ptr<SqlStore>& store, StoreFetch request, Decode decode)
    {
        return std::shared_ptr<StoreQueryStream>(new StoreQueryStream(store, std::move(request), std::move(decode)));
    }

    Publisher<QList<T>> publisher()
    {
        auto self = this->shared_from_this();
        return Publisher<QList<T>>([self](Subscriber<QList<T>> subscriber) { return self->subscribe(std::move(subscriber)); });
    }

    /// Replaces the fetch and, while somebody listens, fetches it anew with its limit.
    void updateFetchRequest(StoreFetch request)
    {
        std::lock_guard lock(mutex_);
        request_ = request;
        if (subscriptions_ == 0)
            return;
        queue(epoch_, [request = std::move(request)](StoreQueryStream& self, StoreContext& context) {
            self.active_ = request;
            self.refetch(context, false);
        });
    }

    /// Fetches again with the limit and sends the result even when unchanged; does nothing
    /// while nobody listens.
    void triggerFetch()
    {
        std::lock_guard lock(mutex_);
        if (subscriptions_ == 0)
            return;
        queue(epoch_, [](StoreQueryStream& self, StoreContext& context) { self.refetch(context, true); });
    }

    int subscriptionCount() const
    {
        std::lock_guard lock(mutex_);
        return subscriptions_;
    }

private:
    using Step = std::function<void(StoreQueryStream&, StoreContext&)>;

    StoreQueryStream(const std::shared_ptr<SqlStore>& store, StoreFetch request, Decode decode)
        : store_(store)
        , request_(std::move(request))
        , decode_(std::move(decode))
    {
        if (const StoreEntityDescription* entity = store->schema().entity(request_.entity)) {
            dependencies_.append(entity->name);
            for (const auto& link : entity->links) {
                if (link.expanded && !dependencies_.contains(link.target))
                    dependencies_.append(link.target);
            }
        }
    }

    Cancellable subscribe(Subscriber<QList<T>> subscriber)
    {
        {
            std::lock_guard lock(mutex_);
            if (++subscriptions_ == 1) {
                const auto epoch = ++epoch_;
                queue(epoch, [request = request_](StoreQueryStream& self, StoreContext& context) { self.install(context, request); });
            }
        }
        auto inner = std::make_shared<Cancellable>(subject_.publisher().subscribe(std::move(subscriber)));
        auto self = this->shared_from_this();
        return Cancellable([self, inner] {
            inner->cancel();
            self->release();
        });
    }

    void release()
    {
        std::lock_guard lock(mutex_);
        if (--subscriptions_ == 0) {
            const auto epoch = ++epoch_;
            queue(epoch, [](StoreQueryStream& self, StoreContext&) { self.uninstall(); });
        }
    }

    /// Queues a step for the store's thread. A step whose epoch has passed, because the stream
    /// was started or stopped again meanwhile, does nothing.
    void queue(std::uint64_t epoch, Step step)
    {
        auto store = store_.lock();
        if (!store)
            return;
        std::weak_ptr<StoreQueryStream> weak = this->shared_from_this();
        store->perform(
            [weak, epoch, step = std::move(step)](StoreContext& context) {
                auto self = weak.lock();
                if (!self || !self->isEpoch(epoch))
                    return;
                step(*self, context);
            },
            SqlStore::ignoreFailure);
    }

    bool isEpoch(std::uint64_t epoch) const
    {
        std::lock_guard lock(mutex_);
        return epoch_ == epoch;
    }

    // Everything below runs on the store's queue only.

    void install(StoreContext& context, const StoreFetch& request)
    {
        active_ = request;
        if (auto store = store_.lock()) {
            std::weak_ptr<StoreQueryStream> weak = this->shared_from_this();
            observation_ = store->observeChanges([weak](StoreContext& context, const StoreChanges& changes) {
                if (auto self = weak.lock())
                    self->storeChanged(context, changes);
            });
        }
        refetch(context, false);
    }

    void uninstall()
    {
        observation_.cancel();
        members_.reset();
    }

    void refetch(StoreContext& context, bool always)
    {
        if (failed_)
            return;
        auto rows = context.fetch(active_);
        if (!rows)
            return fail(rows.error());
        QList<T> list = decodeAll(rows.value());
        if (active_.limit > 0 || active_.offset > 0) {
            QSet<qint64> members;
            for (const T& element : list)
                members.insert(element.id);
            members_ = std::move(members);
        } else {
            members_.reset();
        }
        publish(std::move(list), always);
    }

    void storeChanged(StoreContext& context, const StoreChanges& changes)
    {
        if (failed_ || !observation_.isActive())
            return;
        bool relevant = false;
        for (const QString& entity : dependencies_)
            relevant = relevant || changes.touches(entity);
        if (!relevant)
            return;

        StoreFetch unlimited = active_;
        unlimited.limit = 0;
        unlimited.offset = 0;
        if (!members_) {
            auto rows = context.fetch(unlimited);
            if (!rows)
                return fail(rows.error());
            return publish(decodeAll(rows.value()), false);
        }
        // Members stay while they match; written rows that match join.
        const QSet<qint64> written = changes.upserted(active_.entity);
        auto rows = context.fetch(unlimited);
        if (!rows)
            return fail(rows.error());
        QSet<qint64> members;
        QList<T> list;
        for (const StoreRow& row : rows.value()) {
            const qint64 id = row.integer(0);
            if (members_->contains(id) || written.contains(id)) {
                members.insert(id);
                list.append(decode_(row));
            }
        }
        members_ = std::move(members);
        publish(std::move(list), false);
    }

    QList<T> decodeAll(const std::vector<StoreRow>& rows) const
    {
        QList<T> list;
        list.reserve(qsizetype(rows.size()));
        for (const StoreRow& row : rows)
            list.append(decode_(row));
        return list;
    }

    void publish(QList<T> list, bool always)
    {
        if (!always && list == subject_.value())
            return;
        subject_.send(list);
    }

    void fail(const StoreError& error)
    {
        failed_ = true;
        subject_.fail(StreamError { error.description });
    }

    const std::weak_ptr<SqlStore> store_;
    mutable std::mutex mutex_;
    int subscriptions_ = 0;
    std::uint64_t epoch_ = 0;
    StoreFetch request_;
    const Decode decode_;
    QStringList dependencies_;
    CurrentValueSubject<QList<T>> subject_ { QList<T>() };

    // Confined to the store's queue.
    StoreFetch active_;
    std::optional<QSet<qint64>> members_;
    Cancellable observation_;
    bool failed_ = false;
};

} // namespace vimble
