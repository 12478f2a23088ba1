#pragma once

#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APITopics.h"
#include "Persistance/Models/APIUpdatedTopics.h"
#include "Persistance/Models/APIUser.h"
#include "Presentation/Topics/TopicType.h"

#include <QList>

#include <memory>

namespace vimble {

class AppCache;
class CoreDataService;
class TopicsProvider;
class UsersProvider;

/// Writes the topics screen's answers into the store and the list's fetch time and offset into
/// the cache. It holds no screen, so an answer lands even after the screen has gone.
class TopicsStoreWriter {
public:
    TopicsStoreWriter(std::shared_ptr<const TopicsProvider> topics, std::shared_ptr<const UsersProvider> users,
                      CoreDataService& storage, AppCache& appCache);

    /// The authors first, so the topics find their holders; then the page's topics and its
    /// updated topics; then the list's fetch time, and its offset moves past the page.
    void writePage(TopicType type, const APITopics& page) const;
    /// As a page, but the offset stays: changes since a time are no page of the list.
    void writeUpdate(TopicType type, const APIUpdatedTopics& update) const;
    /// One topic, linked to its author.
    void writeTopic(const APITopic& topic) const;

private:
    void writeUsers(const QList<APIUser>& users) const;
    void writeTopics(const QList<APITopic>& topics) const;
    void saveFetchTime(TopicType type, const QDateTime& fetchTime) const;

    std::shared_ptr<const TopicsProvider> topics_;
    std::shared_ptr<const UsersProvider> users_;
    CoreDataService& storage_;
    AppCache& appCache_;
};

} // namespace vimble
