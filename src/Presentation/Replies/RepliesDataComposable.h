#pragma once

#include "Persistance/Core/Reply.h"
#include "Persistance/Models/APIReply.h"
#include "Presentation/Messages/MessageTableCellModel.h"

#include <QList>

namespace vimble {

/// Stored replies into records, records into reply rows; order kept, one output per input. Safe
/// on any thread: the store's query streams call it on their queue.
class RepliesDataComposable {
public:
    virtual ~RepliesDataComposable() = default;

    virtual QList<APIReply> mapFromDatabase(const QList<Reply>& replies) const = 0;
    virtual QList<MessageTableCellModel> mapToTableCellModels(const QList<APIReply>& replies,
                                                              qint64 topicAuthorId) const = 0;
};

} // namespace vimble
