#include "Presentation/TopicRecords/TopicsDataComposer.h"

#include "Common/Dates.h"
#include "Platform/Foundation/Clock.h"

namespace vimble {

namespace {

// The holder's display name, else its uid; never none, so a row always has a name to show.
QString holderName(const std::optional<User>& holder)
{
    if (!holder)
        return {};
    if (holder->displayName)
        return *holder->displayName;
    return holder->uid.value_or(QString());
}

} // namespace

TopicsDataComposer::TopicsDataComposer()
    : TopicsDataComposer(Clock::system(), Dates::shared())
{
}

TopicsDataComposer::TopicsDataComposer(const Clock& clock, const Dates& dates)
    : clock_(clock)
    , dates_(dates)
{
}

QList<APITopic> TopicsDataComposer::mapFromDatabase(const QList<Topic>& topics) const
{
    QList<APITopic> records;
    records.reserve(topics.size());
    for (const Topic& topic : topics) {
        APITopic record;
        record.id = topic.id;
        // The clock is read only for a missing date, not for every topic.
        record.updatedAt = topic.updatedAt ? *topic.updatedAt : clock_.now();
        record.createdAt = topic.createdAt ? *topic.createdAt : clock_.now();
        record.authorId = topic.authorId;
        record.title = topic.title.value_or(QString());
        record.description = topic.descriptionTopic;
        record.avatarUrl = topic.avatarUrl;
        record.contentUpdatedAt = topic.contentUpdatedAt;
        record.deleted = topic.isDeletedTopic;
        record.joined = topic.joined;
        record.muted = topic.muted;
        record.reported = topic.reported;
        record.messagesCount = topic.messageCount;
        // The stored name may be stale; the linked holder is what the user last saw of the author.
        record.authorName = holderName(topic.topicHolder);
        records.append(std::move(record));
    }
    return records;
}

QList<TopicTableCellModel> TopicsDataComposer::mapToTableCellModels(const QList<APITopic>& topics) const
{
    QList<TopicTableCellModel> models;
    models.reserve(topics.size());
    Dates::RelativeTimes times = dates_.relativeTimes();
    for (const APITopic& topic : topics) {
        TopicTableCellModel model;
        model.id = topic.id;
        model.isNew = !dates_.isDayPassed(topic.createdAt);
        model.authorName = topic.authorName.value_or(QString());
        model.updatedAt = topic.contentUpdatedAt ? times.relativeTime(*topic.contentUpdatedAt) : QString();
        model.createdAt = times.relativeTime(topic.createdAt);
        model.title = topic.title;
        model.messagesCount = topic.messagesCount;
        model.avatarUrl = topic.avatarUrl;
        model.isJoined = topic.joined;
        model.isMuted = topic.muted;
        model.isReported = topic.reported;
        models.append(std::move(model));
    }
    return models;
}

} // namespace vimble
