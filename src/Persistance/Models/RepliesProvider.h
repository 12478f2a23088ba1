#pragma once

#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Core/DataProvider.h"
#include "Persistance/Core/Reply.h"
#include "Persistance/Models/APIReply.h"

namespace vimble {

/// A reply to write and the id of the message to link it to.
struct ReplyUpdate {
    APIReply reply;
    qint64 messageId = 0;
};

/// Writes replies into the store. Writes are queued; failures print a "CDERROR: " line.
class RepliesProvider final : public DataProvider<Reply>, public APIDataUpdatable<ReplyUpdate> {
public:
    using Entity = Reply;
    using APIEntity = ReplyUpdate;

    /// Creates or updates the reply by id; links the message of `messageId` and the author when
    /// they are stored and otherwise leaves the links as they were.
    void update(const ReplyUpdate& with, CoreDataService& storage) const override;
    /// One hop to the store and one transaction for the whole list; a failure rolls it all back.
    void updateAll(const QList<ReplyUpdate>& list, CoreDataService& storage) const override;
};

} // namespace vimble
