/*
 * Registers the topic routes: the paged and changed topic lists, creating, editing and reading one
 * topic, and the four membership toggles. Each handler reads its input through a FieldReader and
 * answers 400 with the reader's error when a field is bad. It then checks that the topic exists
 * (404) and, for edits, that the viewer is its author (403) before it writes to the chat store.
 * Answers are built by the shared wire records, and an optional authors list comes from the
 * returned rows' author ids.
 */
#include "devservice/TopicRoutes.h"

#include "devservice/Authors.h"
#include "devservice/FieldReader.h"
#include "devservice/Router.h"
#include "devservice/ServiceContext.h"

namespace vimble::devservice {

namespace {

using Access = Router::Access;
using Presence = FieldReader::Presence;

// Used by the window route when no limit is given; a given limit is still capped at
// kMaximumPageSize.
constexpr qint64 kDefaultPageSize = 20;

// Collects author ids from both lists, chats first, keeping duplicates. With one argument, more
// defaults to an empty list.
std::vector<qint64> authorIds(const std::vector<ChatRow>& chats, const std::vector<ChatRow>& more = {})
{
    std::vector<qint64> ids;
    // Loops over pointers so neither vector is copied.
    for (const auto& list : {&chats, &more}) {
        for (const auto& chat : *list)
            ids.push_back(chat.authorId);
    }
    return ids;
}

/// An avatar id, when given, must name an uploaded file.
bool checkAvatar(ServiceContext& context, Exchange& exchange, const std::optional<qint64>& avatarId)
{
    // An absent id passes the check. On failure the 400 is already written, so callers only
    // return.
    if (avatarId && !context.accounts.fileExists(*avatarId)) {
        exchange.fail(400, QStringLiteral("avatarId: no such file"));
        return false;
    }
    return true;
}

void answerTopic(ServiceContext& context, Exchange& exchange, qint64 chatId)
{
    // Dereferences the lookup without a check, so it must follow a create or a lookup that found
    // the chat.
    exchange.json(context.wire.topic(*context.chats.chat(exchange.viewer, chatId)));
}

/// Join, leave, mute and unmute: the topic must exist; the answer reports success.
void installMembershipRoute(Router& router, ServiceContext& context, const char* pattern, MemberFlag flag,
                            bool value)
{
    // flag and value are copied into each handler, so this one function serves all four membership
    // routes.
    router.post(pattern, Access::SignedIn, [&context, flag, value](Exchange& exchange) {
        if (flag == MemberFlag::Joined) {
            // The optional `admin` flag is read for its type only: joining grants no rights.
            auto in = FieldReader::json(exchange.request, true);
            in.flag("admin");
            // A mistyped admin field fails the join with 400 before the topic is looked up.
            if (!in.ok())
                return exchange.fail(400, in.error());
        }
        const qint64 chatId = exchange.pathId(1);
        // Checked before writing, so an unknown id answers 404 and no membership is written.
        if (!context.chats.chat(exchange.viewer, chatId))
            return exchange.fail(404, QStringLiteral("no such topic"));
        context.chats.setMember(exchange.viewer, chatId, flag, value, exchange.now);
        // Only a join reports the member count, read after the change.
        if (flag == MemberFlag::Joined)
            exchange.json({{"membersCount", context.chats.membersCount(chatId)}, {"success", true}});
        else
            exchange.json({{"success", true}});
    });
}

} // namespace

void installTopicRoutes(Router& router, ServiceContext& context)
{
    router.get("/v1/chats/window", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::query(exchange.request);
        // A missing limit reads as 20 and offset as 0. A given limit such as 500 is cut to
        // kMaximumPageSize below.
        const qint64 limit = in.integer("limit", Presence::Optional).value_or(kDefaultPageSize);
        const qint64 offset = in.integer("offset", Presence::Optional).value_or(0);
        const auto time = in.millis("time", Presence::Optional);
        const bool joined = in.flag("joined").value_or(false);
        const bool authors = in.flag("authors").value_or(false);
        if (!in.ok())
            return exchange.fail(400, in.error());
        const auto chats =
            context.chats.chatPage(exchange.viewer, joined, std::min(limit, kMaximumPageSize), offset);
        // Without time the updates list stays empty, and the answer then carries no updates key.
        // The -1 is the same value the updates route passes when no limit is given.
        const auto updates = time ? context.chats.chatsChangedSince(exchange.viewer, joined, *time, -1)
                                  : std::vector<ChatRow>();
        QJsonObject answer{{"fetchTime", exchange.now}, {"chats", context.wire.topics(chats)}};
        if (time)
            answer.insert("updates", context.wire.topics(updates));
        if (authors)
            answer.insert("authors", authorsOf(context, authorIds(chats, updates), exchange.viewer));
        exchange.json(answer);
    });

    router.get("/v1/chats/updates", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::query(exchange.request);
        const auto limit = in.integer("limit", Presence::Optional);
        // Unlike the window route, a missing time reads as 0 and the limit is passed uncapped.
        const qint64 time = in.millis("time", Presence::Optional).value_or(0);
        const bool joined = in.flag("joined").value_or(false);
        const bool authors = in.flag("authors").value_or(false);
        if (!in.ok())
            return exchange.fail(400, in.error());
        const auto updates = context.chats.chatsChangedSince(exchange.viewer, joined, time, limit.value_or(-1));
        QJsonObject answer{{"fetchTime", exchange.now}, {"updates", context.wire.topics(updates)}};
        if (authors)
            answer.insert("authors", authorsOf(context, authorIds(updates), exchange.viewer));
        exchange.json(answer);
    });

    router.post("/v1/chats", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto title = in.word("title");
        const auto description = in.text("description", Presence::Optional);
        const auto avatarId = in.integer("avatarId", Presence::Optional);
        if (!in.ok())
            return exchange.fail(400, in.error());
        // The avatar is checked after the field check, so a bad body answers with the reader's
        // error first, and a missing file stops the call before any chat is created.
        if (!checkAvatar(context, exchange, avatarId))
            return;
        // title is read without Presence::Optional and dereferenced only after in.ok() has passed.
        const qint64 chatId =
            context.chats.createChat(exchange.viewer, *title, description, avatarId, exchange.now);
        // The holder follows the topic they made.
        context.chats.setMember(exchange.viewer, chatId, MemberFlag::Joined, true, exchange.now);
        answerTopic(context, exchange, chatId);
    });

    // Fields left out of the body reach updateChat as empty optionals.
    router.put(R"(/v1/chats/(\d+))", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto title = in.word("title", Presence::Optional);
        const auto description = in.text("description", Presence::Optional);
        const auto avatarId = in.integer("avatarId", Presence::Optional);
        if (!in.ok())
            return exchange.fail(400, in.error());
        const qint64 chatId = exchange.pathId(1);
        const auto chat = context.chats.chat(exchange.viewer, chatId);
        if (!chat)
            return exchange.fail(404, QStringLiteral("no such topic"));
        // Only the author may edit; any other viewer gets 403 before the avatar is checked.
        if (chat->authorId != exchange.viewer)
            return exchange.fail(403, QStringLiteral("only the topic's holder may edit it"));
        if (!checkAvatar(context, exchange, avatarId))
            return;
        context.chats.updateChat(chatId, title, description, avatarId, exchange.now);
        answerTopic(context, exchange, chatId);
    });

    router.get(R"(/v1/chats/(\d+))", Access::SignedIn, [&context](Exchange& exchange) {
        const auto chat = context.chats.chat(exchange.viewer, exchange.pathId(1));
        if (!chat)
            return exchange.fail(404, QStringLiteral("no such topic"));
        exchange.json(context.wire.topic(*chat));
    });

    // Join and leave set the Joined flag, while mute and unmute set the Muted flag.
    installMembershipRoute(router, context, R"(/v1/chats/(\d+)/join)", MemberFlag::Joined, true);
    installMembershipRoute(router, context, R"(/v1/chats/(\d+)/leave)", MemberFlag::Joined, false);
    installMembershipRoute(router, context, R"(/v1/chats/(\d+)/mute)", MemberFlag::Muted, true);
    installMembershipRoute(router, context, R"(/v1/chats/(\d+)/unmute)", MemberFlag::Muted, false);
}

} // namespace vimble::devservice
