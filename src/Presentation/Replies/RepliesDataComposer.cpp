/*
 * Turns stored replies into reply records and those records into table rows for the replies
 * screen. Stored fields are copied one by one; any date a stored reply lacks becomes the
 * composer's clock time, and author name, avatar and role come from the linked user. Rows are
 * built by converting each record into a message and handing the list to the embedded message
 * composer with the same clock, dates and account holder, then clearing the like and comment
 * fields of every row it returns.
 */
#include "Presentation/Replies/RepliesDataComposer.h"

#include "Common/Dates.h"
#include "Persistance/Core/AppCache.h"
#include "Platform/Foundation/Clock.h"

namespace vimble {

// Delegates to the injecting constructor with the system clock and the process-wide date formats
// and cache.
RepliesDataComposer::RepliesDataComposer()
    : RepliesDataComposer(Clock::system(), Dates::shared(), AppCache::shared())
{
}

// `clock_` is a reference, so the clock passed in must outlive this composer; the message composer
// gets the same clock, so both fill dates from one source.
RepliesDataComposer::RepliesDataComposer(const Clock& clock, const Dates& dates,
                                         const AccountHolderStorage& accountHolder)
    : clock_(clock)
    , messages_(clock, dates, accountHolder)
{
}

QList<APIReply> RepliesDataComposer::mapFromDatabase(const QList<Reply>& replies) const
{
    // Reserved to the input size: the loop appends exactly one record per stored reply, in input
    // order.
    QList<APIReply> records;
    records.reserve(replies.size());
    for (const Reply& reply : replies) {
        APIReply record;
        record.id = reply.id;
        record.messageId = reply.messageId;
        record.authorId = reply.authorId;
        record.type = reply.type.value_or(QString());
        record.vesrion = reply.version;
        record.content = reply.content.value_or(QString());
        record.chatId = reply.chatId;
        record.deleted = reply.isDeletedReply;
        record.reported = reply.isReported;
        // `clock_.now()` is evaluated as the argument even when the date is present, and each line
        // calls it separately, so two absent dates can get slightly different times.
        record.updatedAt = reply.updatedAt.value_or(clock_.now());
        record.createdAt = reply.createdAt.value_or(clock_.now());
        record.mimetype = reply.mimeType;
        record.prevId = reply.prevId;
        // Name, avatar and role always come from the linked author, never from the reply itself.
        if (reply.user) {
            record.authorName = MessagesDataComposer::authorName(*reply.user);
            record.avatarUrl = reply.user->avatar;
        }
        // Called outside the user check with `reply.user` as it stands, so replies without a
        // linked author still get their flag from the message composer.
        record.isSuperuser = MessagesDataComposer::isSuperuser(reply.user);
        records.append(std::move(record));
    }
    return records;
}

QList<MessageTableCellModel> RepliesDataComposer::mapToTableCellModels(const QList<APIReply>& replies,
                                                                       qint64 topicAuthorId) const
{
    // Only the fields a message row needs are carried over; type, version, chat id, MIME type and
    // previous id stay on the record.
    QList<APIMessage> messages;
    messages.reserve(replies.size());
    for (const APIReply& reply : replies) {
        APIMessage message;
        message.id = reply.id;
        message.authorId = reply.authorId;
        message.content = reply.content;
        message.createdAt = reply.createdAt;
        // An unknown reported state counts as not reported.
        message.reported = reply.reported.value_or(false);
        message.deleted = reply.deleted;
        message.authorName = reply.authorName;
        message.avatarUrl = reply.avatarUrl;
        message.isSuperuser = reply.isSuperuser;
        messages.append(std::move(message));
    }
    QList<MessageTableCellModel> rows = messages_.mapToTableCellModels(messages, topicAuthorId, false);
    for (MessageTableCellModel& row : rows) {
        // Replies are neither liked nor answered.
        row.isLiked.reset();
        row.likesCount.reset();
        row.commentsCount.reset();
        // With the counts cleared and actions hidden, a reply cell offers no like or comment
        // controls.
        row.isHiddenActions = true;
    }
    return rows;
}

} // namespace vimble
