#pragma once

#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APITopics.h"
#include "Persistance/Models/APIUpdatedTopics.h"
#include "Persistance/Models/APIUser.h"
#include "Presentation/Common/LocalChanges.h"
#include "Presentation/Topics/TopicType.h"

#include <QList>

#include <memory>

namespace vimble {

class AppCache;
class CoreDataService;
class TopicsProvider;
class UserDeviceStoring;
class UsersProvider;

/// Writes the topics screen's answers into the store and the list's fetch time and offset into
/// the cache. It holds no screen, so an answer lands even after the screen has gone. Main thread.
class TopicsStoreWriter {
public:
    /// `identity` keeps the account holder's id as the authors of the answers carry it.
    TopicsStoreWriter(std::shared_ptr<const TopicsProvider> topics, std::shared_ptr<const UsersProvider> users,
                      CoreDataService& storage, AppCache& appCache, UserDeviceStoring& identity);

    /// When a request went out: where the screen's own topic changes stood, and which member the
    /// store kept records for.
    struct Mark {
        LocalChanges::Mark changes = 0;
        quint64 member = 0;
    };

    /// For a request sent now.
    Mark mark() const;
    /// Whether the answer to a request sent at `sent` is the current member's: one sent before the
    /// store forgot its member is written nowhere.
    bool isCurrentMember(const Mark& sent) const;
    /// The authors first, so the topics find their holders; then the page's topics and its
    /// updated topics, but for those changed by `writeTopic` after the page was asked for at
    /// `sent`; then the list's fetch time, unless a topic was held back: its other changes must
    /// come again with the next update. The offset moves past the page asked for at `askedOffset`.
    /// False, having written nothing, when the page was asked for a member since forgotten.
    bool writePage(TopicType type, const APITopics& page, Mark sent, qint64 askedOffset) const;
    /// As a page, but the offset stays: changes since a time are no page of the list.
    bool writeUpdate(TopicType type, const APIUpdatedTopics& update, Mark sent) const;
    /// One topic the screen changed itself, linked to its author.
    void writeTopic(const APITopic& topic);

private:
    void writeUsers(const QList<APIUser>& users) const;
    /// Whether every topic was written, none held back.
    bool writeTopics(const QList<APITopic>& topics, LocalChanges::Mark sent) const;
    void saveFetchTime(TopicType type, const QDateTime& fetchTime) const;

    std::shared_ptr<const TopicsProvider> topics_;
    std::shared_ptr<const UsersProvider> users_;
    CoreDataService& storage_;
    AppCache& appCache_;
    UserDeviceStoring& identity_;
    LocalChanges changes_;
};

} // namespace vimble
