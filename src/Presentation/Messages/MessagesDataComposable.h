#pragma once

#include "Persistance/Core/Message.h"
#include "Persistance/Models/APIMessage.h"
#include "Presentation/Messages/MessageTableCellModel.h"

#include <QList>

namespace vimble {

/// Stored messages into records, records into message rows; order kept, one output per input.
/// Safe on any thread: the store's query streams call it on their queue.
class MessagesDataComposable {
public:
    virtual ~MessagesDataComposable() = default;

    virtual QList<APIMessage> mapFromDatabase(const QList<Message>& messages) const = 0;
    /// With `isReplyMessage` every row hides its avatar and its actions: the parent message above
    /// its replies.
    virtual QList<MessageTableCellModel> mapToTableCellModels(const QList<APIMessage>& messages, qint64 topicAuthorId,
                                                              bool isReplyMessage = false) const = 0;
};

} // namespace vimble
