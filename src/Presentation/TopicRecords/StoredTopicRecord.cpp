/*
 * Fetches the stored topic with a matching id through the provider, then maps that single topic
 * through the composer and returns the first record it yields.
 */
#include "Presentation/TopicRecords/StoredTopicRecord.h"

#include "Common/FoundationExtensions.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Presentation/TopicRecords/TopicsDataComposable.h"

namespace vimble {

std::optional<APITopic> storedTopicRecord(const TopicsProvider& topics, CoreDataService& storage,
                                          const TopicsDataComposable& composer, qint64 id)
{
    const std::optional<Topic> stored = topics.get(storage, Topic::Predicate::id(id), {});
    if (!stored)
        return std::nullopt;
    return elementAt(composer.mapFromDatabase({ *stored }), 0);
}

} // namespace vimble
