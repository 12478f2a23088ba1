/*
 * Serves the replies under one top-level message: adding one, paging through them, and editing or
 * deleting one's own. Each handler first resolves the chat and message ids from the path through
 * locateMessage, which insists on a top-level message of that chat. Edits and deletes then go
 * through ownReply, which adds the reply's parent and author checks. Writes need a live message,
 * while listing also accepts a deleted one.
 */
#include "devservice/ReplyRoutes.h"

#include "devservice/FieldReader.h"
#include "devservice/Router.h"
#include "devservice/ServiceContext.h"
#include "devservice/ThreadPages.h"

namespace vimble::devservice {

namespace {

using Access = Router::Access;

/// The message named by the path's first two ids, or a 404 answer. Replies of a deleted message
/// can still be read but not added to or changed.
bool locateMessage(ServiceContext& context, Exchange& exchange, qint64& chatId, qint64& messageId,
                   bool live = true)
{
    // Groups 1 and 2 of every pattern here are the chat and message ids; group 3, where present,
    // is the reply id.
    chatId = exchange.pathId(1);
    messageId = exchange.pathId(2);
    const auto message = context.chats.item(exchange.viewer, messageId);
    // A row of another chat, a reply (non-zero parentId) or, when live is set, a deleted message
    // all answer the same 404 as a missing one.
    if (message && message->chatId == chatId && message->parentId == 0 && !(live && message->deleted))
        return true;
    exchange.fail(404, QStringLiteral("no such message"));
    return false;
}

/// The reply named by the path, checked against its message and its author.
std::optional<ItemRow> ownReply(ServiceContext& context, Exchange& exchange)
{
    qint64 chatId = 0;
    qint64 messageId = 0;
    if (!locateMessage(context, exchange, chatId, messageId))
        return std::nullopt;
    // A reply of another message counts as missing, so the path must name the reply's real parent.
    const auto reply = context.chats.item(exchange.viewer, exchange.pathId(3));
    if (!reply || reply->parentId != messageId) {
        exchange.fail(404, QStringLiteral("no such reply"));
        return std::nullopt;
    }
    if (reply->authorId != exchange.viewer) {
        exchange.fail(403, QStringLiteral("only the author may change a reply"));
        return std::nullopt;
    }
    return reply;
}

} // namespace

void installReplyRoutes(Router& router, ServiceContext& context)
{
    const QByteArray base = R"(/v1/chats/(\d+)/messages/(\d+)/replies)";

    router.post(base.constData(), Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto type = in.word("type");
        const auto content = in.text("content");
        // The body is checked before the path, so a malformed body answers 400 even when the path
        // names no message.
        if (!in.ok())
            return exchange.fail(400, in.error());
        qint64 chatId = 0;
        qint64 messageId = 0;
        if (!locateMessage(context, exchange, chatId, messageId))
            return;
        // The new row is read back as the viewer, so the answer carries its stored form.
        const qint64 id = context.chats.createItem(exchange.viewer, chatId, messageId, *type, *content, exchange.now);
        exchange.json(context.wire.reply(*context.chats.item(exchange.viewer, id)));
    });

    ThreadPages::install(
        router, context, base, "replies",
        [](ServiceContext& context, Exchange& exchange, qint64& chatId, qint64& messageId) {
            // live is false here, so the replies of a deleted message stay readable.
            return locateMessage(context, exchange, chatId, messageId, false);
        },
        [](ServiceContext& context, const std::vector<ItemRow>& items) { return context.wire.replies(items); });

    router.put((base + R"(/(\d+))").constData(), Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto type = in.word("type");
        const auto content = in.text("content");
        if (!in.ok())
            return exchange.fail(400, in.error());
        const auto reply = ownReply(context, exchange);
        if (!reply)
            return;
        // Editing a deleted reply answers 404, though deleting it again still succeeds.
        if (reply->deleted)
            return exchange.fail(404, QStringLiteral("no such reply"));
        context.chats.editItem(*reply, *content, *type, exchange.now);
        exchange.json({{"success", true}});
    });

    router.remove((base + R"(/(\d+))").constData(), Access::SignedIn, [&context](Exchange& exchange) {
        const auto reply = ownReply(context, exchange);
        if (!reply)
            return;
        // A second delete leaves the row and its times untouched and still answers success.
        if (!reply->deleted)
            context.chats.deleteItem(*reply, exchange.now);
        exchange.json({{"success", true}});
    });
}

} // namespace vimble::devservice
