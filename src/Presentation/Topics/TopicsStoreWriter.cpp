/*
 * Writes the server's topic pages and updates into the store, and keeps each list's fetch time and
 * reached offset in the app cache. A caller takes a Mark when its request goes out and passes it
 * back with the answer. writePage and writeUpdate first compare the mark's member generation with
 * the storage's, then write the authors, then the topics the screen has not changed since the
 * mark, then the fetch time, but only when no topic was held back. writeTopic records the screen's
 * own edits in changes_, and later answers are filtered against those edits.
 */
#include "Presentation/Topics/TopicsStoreWriter.h"

#include "Network/AccountUid.h"

#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"

#include <algorithm>

namespace vimble {

TopicsStoreWriter::TopicsStoreWriter(std::shared_ptr<const TopicsProvider> topics,
                                     std::shared_ptr<const UsersProvider> users, CoreDataService& storage,
                                     AppCache& appCache, UserDeviceStoring& identity)
    : topics_(std::move(topics))
    , users_(std::move(users))
    , storage_(storage)
    , appCache_(appCache)
    , identity_(identity)
{
}

TopicsStoreWriter::Mark TopicsStoreWriter::mark() const
{
    return { changes_.mark(), storage_.memberGeneration() };
}

bool TopicsStoreWriter::isCurrentMember(const Mark& sent) const
{
    return sent.member == storage_.memberGeneration();
}

bool TopicsStoreWriter::writePage(TopicType type, const APITopics& page, Mark sent, qint64 askedOffset) const
{
    if (!isCurrentMember(sent))
        return false;
    writeUsers(page.authors.value_or(QList<APIUser> {}));
    const QList<APITopic> chats = page.chats.value_or(QList<APITopic> {});
    // The page's chats and its updates are written as one list, chats first. If any topic was held
    // back, the old fetch time stays, so the next update asks again from before it.
    if (writeTopics(chats + page.updates.value_or(QList<APITopic> {}), sent.changes))
        saveFetchTime(type, page.fetchTime);
    // The list's own answers say how far it reaches on the server; topics stored by the other
    // list, by creation or by other screens are no part of it. Two pages asked from one offset
    // bring the same ranks, so the second reaches no further.
    const qint64 reached = askedOffset + chats.size();
    // The offset only grows. For example, a page asked at 20 that brings 20 chats reaches 40. A
    // late answer to a page asked at 0 with 20 chats then gives max(40, 20), and the offset stays
    // at 40.
    if (type == TopicType::all)
        appCache_.setAllTopicsOffset(std::max(appCache_.allTopicsOffset().value_or(0), reached));
    else
        appCache_.setSubscribedTopicsOffset(std::max(appCache_.subscribedTopicsOffset().value_or(0), reached));
    return true;
}

bool TopicsStoreWriter::writeUpdate(TopicType type, const APIUpdatedTopics& update, Mark sent) const
{
    if (!isCurrentMember(sent))
        return false;
    writeUsers(update.authors.value_or(QList<APIUser> {}));
    if (writeTopics(update.updates, sent.changes))
        saveFetchTime(type, update.fetchTime);
    return true;
}

void TopicsStoreWriter::writeTopic(const APITopic& topic)
{
    // The change is recorded before the store write, so any answer already in flight, whose mark
    // is older, will hold this topic back instead of overwriting the edit.
    changes_.changed(topic.id);
    topics_->update(TopicUpdate { topic, topic.authorId }, storage_);
}

void TopicsStoreWriter::writeUsers(const QList<APIUser>& users) const
{
    // An empty author list touches neither the users store nor the kept account id.
    if (users.isEmpty())
        return;
    users_->updateAll(users, storage_);
    keepAccountUid(users, identity_, appCache_);
}

bool TopicsStoreWriter::writeTopics(const QList<APITopic>& topics, LocalChanges::Mark sent) const
{
    // kept holds only the topics that changedSince filtering lets through for `sent`. When nothing
    // is kept, the store is not called at all.
    const QList<APITopic> kept = changes_.unchangedSince(sent, topics);
    if (!kept.isEmpty()) {
        QList<TopicUpdate> updates;
        updates.reserve(kept.size());
        for (const APITopic& topic : kept)
            updates.append(TopicUpdate { topic, topic.authorId });
        topics_->updateAll(updates, storage_);
    }
    // Counts are compared, so 20 topics with one held back give 19 against 20. That returns false,
    // and writePage and writeUpdate then leave the fetch time unchanged.
    return kept.size() == topics.size();
}

void TopicsStoreWriter::saveFetchTime(TopicType type, const QDateTime& fetchTime) const
{
    if (type == TopicType::all)
        appCache_.setAllTopicsFetchTime(fetchTime);
    else
        appCache_.setSubscribedTopicsFetchTime(fetchTime);
}

} // namespace vimble
