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
/// store's queue. Every fetch asked for (a subscription's first, `updateFetchRequest`,
/// `triggerFetch`) sends its list, since screens wait for one after switching their query; a
/// store change sends only a list that changed. A failed fetch ends the stream for good.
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

    /// Replaces the fetch, fetches it anew with its limit and sends the result, whether or not
    /// somebody listens: the list held for the next subscriber is then already in the new order.
    void updateFetchRequest(StoreFetch request)
    {
        std::lock_guard lock(mutex_);
        request_ = request;
        // Not tied to an epoch: a subscription started or ended meanwhile must not drop the fetch.
        queueAlways([request = std::move(request)](StoreQueryStream& self, StoreContext& context) {
            self.active_ = request;
            self.refetch(context);
        });
    }

    /// Fetches again with the limit and sends the result even when unchanged; does nothing
    /// while nobody listens.
    void triggerFetch()
    {
        std::lock_guard lock(mutex_);
        if (subscriptions_ == 0)
            return;
        queue(epoch_, [](StoreQueryStream& self, StoreContext& context) { self.refetch(context); });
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
        // Subscribe before the first fetch is queued, so the held list always arrives before its result.
        auto inner = std::make_shared<Cancellable>(subject_.publisher().subscribe(std::move(subscriber)));
        {
            std::lock_guard lock(mutex_);
            if (++subscriptions_ == 1) {
                const auto epoch = ++epoch_;
                queue(epoch, [request = request_](StoreQueryStream& self, StoreContext& context) { self.install(context, request); });
            }
        }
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
        queueAlways([epoch, step = std::move(step)](StoreQueryStream& self, StoreContext& context) {
            if (self.isEpoch(epoch))
                step(self, context);
        });
    }

    /// Queues a step for the store's thread that runs while the stream exists.
    void queueAlways(Step step)
    {
        auto store = store_.lock();
        if (!store)
            return;
        std::weak_ptr<StoreQueryStream> weak = this->shared_from_this();
        store->perform(
            [weak, step = std::move(step)](StoreContext& context) {
                if (auto self = weak.lock())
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
        refetch(context);
    }

    void uninstall()
    {
        // The list stays: it is what the subject holds, and a later first fetch is compared with it.
        observation_.cancel();
    }

    /// Where each sort key sits in a fetched row; none when a key sorts text, whose order only
    /// the database knows exactly.
    std::optional<std::vector<std::pair<int, bool>>> sortColumns(const SqlStore& store) const
    {
        const StoreEntityDescription* entity = store.schema().entity(active_.entity);
        if (!entity)
            return std::nullopt;
        std::vector<std::pair<int, bool>> columns;
        for (const auto& key : active_.sortKeys) {
            auto index = entity->columnIndex(key.column);
            auto type = entity->attributeType(key.column);
            if (!index || !type || *type == StoreType::text)
                return std::nullopt;
            columns.emplace_back(*index, key.ascending);
        }
        return columns;
    }

    /// A fetch asked for: it always sends its list.
    void refetch(StoreContext& context)
    {
        if (failed_)
            return;
        auto rows = context.fetch(active_);
        if (!rows)
            return fail(rows.error());
        limited_ = active_.limit > 0 || active_.offset > 0;
        replaceAll(rows.value(), nullptr);
        publish(true);
    }

    /// Rebuilds the list from `rows`; with `members`, only rows among them are kept.
    void replaceAll(const std::vector<StoreRow>& rows, const QSet<qint64>* members)
    {
        auto store = store_.lock();
        keyColumns_ = store ? sortColumns(*store) : std::nullopt;
        QList<T> list;
        std::vector<Entry> entries;
        list.reserve(qsizetype(rows.size()));
        entries.reserve(rows.size());
        for (const StoreRow& row : rows) {
            const qint64 id = row.integer(0);
            if (members && !members->contains(id))
                continue;
            list.append(decode_(row));
            entries.push_back(entryOf(row));
        }
        changed_ = changed_ || list != current_;
        current_ = std::move(list);
        entries_ = std::move(entries);
    }

    void storeChanged(StoreContext& context, const StoreChanges& changes)
    {
        if (failed_ || !observation_.isActive())
            return;
        bool relevant = false;
        bool removed = false;
        for (const QString& entity : dependencies_) {
            relevant = relevant || changes.touches(entity);
            removed = removed || changes.entities.value(entity).removed;
        }
        if (!relevant)
            return;

        const QSet<qint64> written = changes.upserted(active_.entity);
        std::vector<std::pair<QString, QSet<qint64>>> linkChanges;
        qsizetype changedCount = written.size();
        if (auto store = store_.lock()) {
            if (const StoreEntityDescription* entity = store->schema().entity(active_.entity)) {
                for (const auto& link : entity->links) {
                    if (link.expanded && changes.touches(link.target)) {
                        linkChanges.emplace_back(link.name, changes.upserted(link.target));
                        changedCount += linkChanges.back().second.size();
                    }
                }
            }
        }
        // Small changes are merged into the list; anything else fetches it all again.
        const bool merge = !removed && keyColumns_ && changedCount <= maxMergedRows;
        if (merge ? mergeChanges(context, written, linkChanges) : fetchAgain(context, written))
            publish(false);
    }

    bool fetchAgain(StoreContext& context, const QSet<qint64>& written)
    {
        StoreFetch unlimited = active_;
        unlimited.limit = 0;
        unlimited.offset = 0;
        auto rows = context.fetch(unlimited);
        if (!rows) {
            fail(rows.error());
            return false;
        }
        if (!limited_) {
            replaceAll(rows.value(), nullptr);
            return true;
        }
        // Members stay while they match; written rows that match join.
        QSet<qint64> members = written;
        for (const Entry& entry : entries_)
            members.insert(entry.id);
        replaceAll(rows.value(), &members);
        return true;
    }

    bool mergeChanges(StoreContext& context, const QSet<qint64>& written,
                      const std::vector<std::pair<QString, QSet<qint64>>>& linkChanges)
    {
        if (!written.isEmpty()) {
            StoreFetch fetch = withoutWindow();
            fetch.conditions.push_back(StoreCondition::isIn(QStringLiteral("id"), { written.begin(), written.end() }));
            auto rows = context.fetch(fetch);
            if (!rows) {
                fail(rows.error());
                return false;
            }
            QHash<qint64, const StoreRow*> matching;
            for (const StoreRow& row : rows.value())
                matching.insert(row.integer(0), &row);
            for (qint64 id : written) {
                const qsizetype oldIndex = indexOf(id);
                const StoreRow* row = matching.value(id);
                std::optional<T> oldValue;
                if (oldIndex >= 0) {
                    oldValue = current_.at(oldIndex);
                    current_.removeAt(oldIndex);
                    entries_.erase(entries_.begin() + oldIndex);
                }
                if (!row) {
                    changed_ = changed_ || oldValue.has_value();
                    continue;
                }
                Entry entry = entryOf(*row);
                const auto position = std::lower_bound(entries_.begin(), entries_.end(), entry,
                                                       [this](const Entry& a, const Entry& b) { return precedes(a, b); });
                const qsizetype newIndex = position - entries_.begin();
                T value = decode_(*row);
                changed_ = changed_ || !oldValue || newIndex != oldIndex || !(*oldValue == value);
                entries_.insert(position, std::move(entry));
                current_.insert(newIndex, std::move(value));
            }
        }
        for (const auto& [column, targets] : linkChanges) {
            if (targets.isEmpty() || current_.isEmpty())
                continue;
            StoreFetch fetch = withoutWindow();
            fetch.conditions.push_back(StoreCondition::isIn(column, { targets.begin(), targets.end() }));
            auto rows = context.fetch(fetch);
            if (!rows) {
                fail(rows.error());
                return false;
            }
            for (const StoreRow& row : rows.value()) {
                const qsizetype index = indexOf(row.integer(0));
                if (index < 0)
                    continue;
                T value = decode_(row);
                if (!(current_.at(index) == value)) {
                    current_[index] = std::move(value);
                    changed_ = true;
                }
            }
        }
        return true;
    }

    struct Entry {
        qint64 id = 0;
        std::vector<QVariant> keys;
    };

    Entry entryOf(const StoreRow& row) const
    {
        Entry entry { row.integer(0), {} };
        if (keyColumns_) {
            for (const auto& [column, ascending] : *keyColumns_)
                entry.keys.push_back(row.isNull(column) ? QVariant() : QVariant(row.integer(column)));
        }
        return entry;
    }

    /// The database's order: each key in its direction with NULL lowest, then the id.
    bool precedes(const Entry& a, const Entry& b) const
    {
        for (std::size_t i = 0; i < a.keys.size(); ++i) {
            const QVariant& left = a.keys[i];
            const QVariant& right = b.keys[i];
            if (left.isNull() && right.isNull())
                continue;
            const bool ascending = (*keyColumns_)[i].second;
            if (left.isNull() || right.isNull())
                return ascending ? left.isNull() : right.isNull();
            const qint64 l = left.toLongLong();
            const qint64 r = right.toLongLong();
            if (l != r)
                return ascending ? l < r : l > r;
        }
        return a.id < b.id;
    }

    qsizetype indexOf(qint64 id) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id == id)
                return qsizetype(i);
        }
        return -1;
    }

    StoreFetch withoutWindow() const
    {
        StoreFetch fetch = active_;
        fetch.limit = 0;
        fetch.offset = 0;
        return fetch;
    }

    void publish(bool always)
    {
        if (!always && !changed_)
            return;
        changed_ = false;
        subject_.send(current_);
    }

    void fail(const StoreError& error)
    {
        failed_ = true;
        subject_.fail(StreamError { error.description });
    }

    static constexpr qsizetype maxMergedRows = 200;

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
    QList<T> current_;
    std::vector<Entry> entries_;
    std::optional<std::vector<std::pair<int, bool>>> keyColumns_;
    bool limited_ = false;
    bool changed_ = false;
    Cancellable observation_;
    bool failed_ = false;
};

} // namespace vimble
