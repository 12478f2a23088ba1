#pragma once

#include "Persistance/Models/APITopic.h"

#include <optional>

namespace vimble {

class CoreDataService;
class TopicsDataComposable;
class TopicsProvider;

/// Topic `id` as the store holds it now, as a record; none when the store has no such topic.
/// Waits on the store's queue.
std::optional<APITopic> storedTopicRecord(const TopicsProvider& topics, CoreDataService& storage,
                                          const TopicsDataComposable& composer, qint64 id);

} // namespace vimble
