#pragma once

#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Core/DataProvider.h"
#include "Persistance/Core/Message.h"
#include "Persistance/Models/APIMessage.h"

namespace vimble {

/// A message to write and the id of the topic to link it to.
struct MessageUpdate {
    APIMessage message;
    qint64 topicId = 0;
};

/// Writes messages into the store. A write returns once it is saved or its failure printed.
class MessagesProvider final : public DataProvider<Message>, public APIDataUpdatable<MessageUpdate> {
public:
    using Entity = Message;
    using APIEntity = MessageUpdate;

    /// Creates or updates the message by id; links the topic of `topicId` and the author when
    /// they are stored and otherwise leaves the links as they were.
    void update(const MessageUpdate& with, CoreDataService& storage) const override;
    /// One hop to the store and one transaction for the whole list; a failure rolls it all back.
    void updateAll(const QList<MessageUpdate>& list, CoreDataService& storage) const override;
};

} // namespace vimble
