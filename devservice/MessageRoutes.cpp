/*
 * Registers the routes for a topic's top-level messages: create, paged reads through ThreadPages
 * with parent 0, a filtered window with optional updates and authors, and edit, delete, like and
 * unlike. Each handler reads every field first and answers 400 with the first error. It then
 * checks that the topic or message is visible to the viewer, answering 404 otherwise, before
 * changing state through context.chats. Answers are encoded through context.wire.
 */
#include "devservice/MessageRoutes.h"

#include "devservice/Authors.h"
#include "devservice/FieldReader.h"
#include "devservice/Router.h"
#include "devservice/ServiceContext.h"
#include "devservice/ThreadPages.h"

namespace vimble::devservice {

namespace {

using Access = Router::Access;
using Presence = FieldReader::Presence;


// Maps the filter's query name onto WindowFilter; an unknown name gives nullopt, and the route
// answers 400.
std::optional<WindowFilter> windowFilter(const QString& name)
{
    if (name == QLatin1String("likes"))
        return WindowFilter::Likes;
    if (name == QLatin1String("replies"))
        return WindowFilter::Replies;
    if (name == QLatin1String("own"))
        return WindowFilter::Own;
    return std::nullopt;
}

/// The message `messageId` of topic `chatId`, deleted ones included.
std::optional<ItemRow> findMessage(ServiceContext& context, qint64 viewer, qint64 chatId, qint64 messageId)
{
    auto item = context.chats.item(viewer, messageId);
    // Replies (parentId not 0) and messages of another topic are refused. Message 7 of topic 3
    // asked for as /v1/chats/4/messages/7 is not found, so these routes cannot reach a reply
    // through a message address.
    if (!item || item->chatId != chatId || item->parentId != 0)
        return std::nullopt;
    return item;
}

void installLikeRoute(Router& router, ServiceContext& context, const char* pattern, bool liked)
{
    // Like and unlike share one handler and differ only by the captured flag.
    router.post(pattern, Access::SignedIn, [&context, liked](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto itemId = in.integer("itemId");
        if (!in.ok())
            return exchange.fail(400, in.error());
        const auto item = context.chats.item(exchange.viewer, *itemId);
        // Deleted items cannot be liked or unliked; the lookup is by item id alone, with no topic
        // in the path.
        if (!item || item->deleted)
            return exchange.fail(404, QStringLiteral("no such message"));
        context.chats.setLiked(exchange.viewer, *item, liked, exchange.now);
        exchange.json({{"success", true}});
    });
}

} // namespace

void installMessageRoutes(Router& router, ServiceContext& context)
{
    const QByteArray base = R"(/v1/chats/(\d+)/messages)";

    router.post((base + "/").constData(), Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        // The type must be non-blank, while the content is required but may be an empty string.
        const auto type = in.word("type");
        const auto content = in.text("content");
        if (!in.ok())
            return exchange.fail(400, in.error());
        const qint64 chatId = exchange.pathId(1);
        if (!context.chats.chat(exchange.viewer, chatId))
            return exchange.fail(404, QStringLiteral("no such topic"));
        // Parent 0 makes the new item a top-level message of the topic.
        const qint64 id = context.chats.createItem(exchange.viewer, chatId, 0, *type, *content, exchange.now);
        // The stored row is read back, so the answer carries the row as the service keeps it.
        exchange.json(context.wire.message(*context.chats.item(exchange.viewer, id)));
    });

    ThreadPages::install(
        router, context, base, "messages",
        [](ServiceContext& context, Exchange& exchange, qint64& chatId, qint64& parentId) {
            // The resolver fills in the page's topic and parent through its out parameters, and
            // returns false once it has answered 404 itself.
            chatId = exchange.pathId(1);
            parentId = 0;
            if (context.chats.chat(exchange.viewer, chatId))
                return true;
            exchange.fail(404, QStringLiteral("no such topic"));
            return false;
        },
        [](ServiceContext& context, const std::vector<ItemRow>& items) { return context.wire.messages(items); });

    router.get((base + "/window").constData(), Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::query(exchange.request);
        const auto filterName = in.text("filter");
        const auto limit = in.integer("limit");
        const auto offset = in.integer("offset");
        const auto time = in.millis("time", Presence::Optional);
        // An absent flag means no authors; value_or also covers a flag that failed, since ok() is
        // checked next.
        const bool authors = in.flag("authors").value_or(false);
        if (!in.ok())
            return exchange.fail(400, in.error());
        // The filter name is surely present here: it is required, and ok() has passed.
        const auto filter = windowFilter(*filterName);
        if (!filter)
            return exchange.fail(400, QStringLiteral("filter: not likes, replies or own"));
        const qint64 chatId = exchange.pathId(1);
        if (!context.chats.chat(exchange.viewer, chatId))
            return exchange.fail(404, QStringLiteral("no such topic"));
        const auto messages =
            context.chats.window(exchange.viewer, chatId, *filter, std::min(*limit, kMaximumPageSize), *offset);
        // fetchTime is the server's time for this request.
        QJsonObject answer{{"fetchTime", exchange.now}, {"messages", context.wire.messages(messages)}};
        std::vector<ItemRow> updates;
        // Updates are computed and sent only when the client gave a time.
        if (time) {
            updates = context.chats.windowChangedSince(exchange.viewer, chatId, *filter, *time);
            answer.insert("updates", context.wire.messages(updates));
        }
        if (authors) {
            std::vector<qint64> ids;
            // Author ids are gathered from both the page and the updates, so authors appear for
            // every message sent.
            for (const auto& item : messages)
                ids.push_back(item.authorId);
            for (const auto& item : updates)
                ids.push_back(item.authorId);
            answer.insert("authors", authorsOf(context, ids, exchange.viewer));
        }
        exchange.json(answer);
    });

    router.put((base + R"(/(\d+))").constData(), Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto content = in.text("content");
        if (!in.ok())
            return exchange.fail(400, in.error());
        const auto message = findMessage(context, exchange.viewer, exchange.pathId(1), exchange.pathId(2));
        // Deleted messages cannot be edited and answer 404 as if missing.
        if (!message || message->deleted)
            return exchange.fail(404, QStringLiteral("no such message"));
        if (message->authorId != exchange.viewer)
            return exchange.fail(403, QStringLiteral("only the author may edit a message"));
        context.chats.editItem(*message, *content, std::nullopt, exchange.now);
        exchange.json({{"success", true}});
    });

    router.remove((base + R"(/(\d+))").constData(), Access::SignedIn, [&context](Exchange& exchange) {
        // Deleted messages are still found here, so deleting one again passes the author check and
        // succeeds without another change.
        const auto message = findMessage(context, exchange.viewer, exchange.pathId(1), exchange.pathId(2));
        if (!message)
            return exchange.fail(404, QStringLiteral("no such message"));
        if (message->authorId != exchange.viewer)
            return exchange.fail(403, QStringLiteral("only the author may delete a message"));
        if (!message->deleted)
            context.chats.deleteItem(*message, exchange.now);
        exchange.json({{"success", true}});
    });

    installLikeRoute(router, context, "/v1/likes/likeMessage", true);
    installLikeRoute(router, context, "/v1/likes/unlikeMessage", false);
}

} // namespace vimble::devservice
