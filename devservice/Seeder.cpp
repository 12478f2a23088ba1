/*
 * Builds demo content for an empty service: three users, three topics joined by all of them,
 * messages with rotating repliers, and likes. The tables below name users by their index in users.
 * One running clock spaces everything out within the six hours before now.
 */
#include "devservice/Seeder.h"

#include "devservice/ServiceContext.h"

namespace vimble::devservice {

namespace {

constexpr qint64 kMinute = 60 * 1000;

struct SeedMessage {
    int author;
    const char* text;
    std::initializer_list<const char*> replies;
    std::initializer_list<int> likedBy;
};

struct SeedTopic {
    int holder;
    const char* title;
    const char* description;
    std::initializer_list<SeedMessage> messages;
};

} // namespace

void seedDemoContent(ServiceContext& context, qint64 now)
{
    // When hasChats reports topics, nothing is added, so restarting on a filled database creates
    // no duplicates.
    if (context.chats.hasChats())
        return;

    const qint64 start = now - 6 * 60 * kMinute;
    const qint64 users[] = {
        context.accounts.createSeedUser("vimble_team", "Vimble team", 2, start),
        context.accounts.createSeedUser("anna", "Anna", 0, start),
        context.accounts.createSeedUser("boris", "Boris", 0, start),
    };

    const SeedTopic topics[] = {
        {0, "Welcome to Vimble", "Say hello and tell us what brought you here.",
         {
             {0, "Welcome! This is a local stand-in of the chat service.", {"Glad to be here", "Hi everyone"}, {1, 2}},
             {1, "Hello from Anna!", {}, {0}},
             {2, "Is there a dark theme?", {"Not yet"}, {}},
         }},
        {1, "Weekend hikes", "Trails, weather and meeting points.",
         {
             {1, "Anyone up for the lake trail on Saturday?", {"Count me in", "What time?"}, {2}},
             {2, "The forecast says sunny until noon.", {}, {1}},
         }},
        {2, "Book club", nullptr,
         {
             {2, "This month we read short stories.", {}, {}},
             {1, "Any favourites so far?", {"The first one"}, {2}},
         }},
    };

    qint64 time = start;
    for (const SeedTopic& topic : topics) {
        // Topics step 7 minutes, messages 3 and replies 1. The first topic lands at start+7 and
        // its messages at +10, +15 and +18, and the last reply lands at +48, long before now.
        time += 7 * kMinute;
        const std::optional<QString> description =
            topic.description ? std::optional<QString>(QString::fromUtf8(topic.description)) : std::nullopt;
        const qint64 chatId = context.chats.createChat(users[topic.holder], QString::fromUtf8(topic.title),
                                                       description, std::nullopt, time);
        for (const qint64 user : users)
            context.chats.setMember(user, chatId, MemberFlag::Joined, true, time);
        for (const SeedMessage& message : topic.messages) {
            time += 3 * kMinute;
            const qint64 messageId = context.chats.createItem(users[message.author], chatId, 0, "text",
                                                              QString::fromUtf8(message.text), time);
            int replier = message.author;
            for (const char* reply : message.replies) {
                time += kMinute;
                // Repliers rotate on from the author, so a message by user 0 with two replies gets
                // them from users 1 and 2.
                replier = (replier + 1) % 3;
                context.chats.createItem(users[replier], chatId, messageId, "text", QString::fromUtf8(reply), time);
            }
            // The row is read back, as its author, because setLiked takes the stored item rather
            // than an id.
            const auto item = context.chats.item(users[message.author], messageId);
            for (int liker : message.likedBy)
                context.chats.setLiked(users[liker], *item, true, time);
        }
    }
}

} // namespace vimble::devservice
