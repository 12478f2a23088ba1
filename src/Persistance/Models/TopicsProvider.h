#pragma once

#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Core/DataProvider.h"
#include "Persistance/Core/Topic.h"
#include "Persistance/Models/APITopic.h"

namespace vimble {

/// A topic to write and the id of the user to link as its holder.
struct TopicUpdate {
    APITopic topic;
    qint64 authorId = 0;
};

/// Writes topics into the store. Writes are queued; failures print a "CDERROR: " line.
class TopicsProvider final : public DataProvider<Topic>, public APIDataUpdatable<TopicUpdate> {
public:
    using Entity = Topic;
    using APIEntity = TopicUpdate;

    /// Creates or updates the topic by id and links the holder when stored; a holder that is
    /// not stored clears the link.
    void update(const TopicUpdate& with, CoreDataService& storage) const override;
    /// One hop to the store and one transaction for the whole list; a failure rolls it all back.
    void updateAll(const QList<TopicUpdate>& list, CoreDataService& storage) const override;
};

} // namespace vimble
