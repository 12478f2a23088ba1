#pragma once

#include "Persistance/Core/Topic.h"
#include "Persistance/Models/APITopic.h"
#include "Presentation/TopicRecords/TopicTableCellModel.h"

#include <QList>

namespace vimble {

/// Stored topics into records, records into topic rows; order kept, one output per input.
/// Safe on any thread: the store's query streams call it on their queue.
class TopicsDataComposable {
public:
    virtual ~TopicsDataComposable() = default;

    virtual QList<APITopic> mapFromDatabase(const QList<Topic>& topics) const = 0;
    virtual QList<TopicTableCellModel> mapToTableCellModels(const QList<APITopic>& topics) const = 0;
};

} // namespace vimble
