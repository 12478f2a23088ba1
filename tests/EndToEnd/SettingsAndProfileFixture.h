#pragma once

#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Store/StoreContext.h"
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/Profile/ProfileComposer.h"
#include "Presentation/Profile/ProfileCore.h"
#include "Presentation/TopicSettings/TopicSettingsComposer.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"

#include "EndToEnd/LocalServiceFixture.h"

namespace vimble::test {

/// What the settings and profile screens run on in an end-to-end test: the local service with one
/// registered device.
class SettingsAndProfileEnvironment : public LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        holder = registerDevice();
    }

    /// A test's screens go first.
    void TearDown() override
    {
        LocalServiceFixture::TearDown();
        storage.moc()->performAndWait([](StoreContext&) { });
    }

    /// What the composers build the screens on here; a logout is counted in `closes`.
    ComposerEnvironment composerEnvironment()
    {
        ComposerEnvironment composers = environment();
        composers.closeLibrary = [this] { ++closes; };
        return composers;
    }

    /// Loses both tokens' worth of session: the next call is refused and the session restored.
    void loseSession()
    {
        if (const auto refresh = tokens.load(Token::refresh))
            tokens.remove(*refresh, Token::refresh);
        expireAccessToken();
    }

    /// A topic the account holder creates and holds, stored as the topics list would store it.
    APITopic createHeldTopic()
    {
        std::optional<APITopic> created;
        topics->createTopic({ .title = "Night trains", .description = "Sleepers" }, nullptr,
                            [&](const APITopic& topic) { created = topic; });
        EXPECT_TRUE(waitUntil([&] { return created.has_value(); })) << "no topic";
        const APITopic topic = created.value_or(APITopic {});
        TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
        return topic;
    }

    std::optional<Topic> storedTopic(qint64 id)
    {
        storage.moc()->performAndWait([](StoreContext&) { });
        return TopicsProvider().get(storage, Topic::Predicate::id(id), {});
    }
    std::optional<User> storedHolder() { return storedUser(holder.user.id); }

    APIAccountHolder holder;
};

} // namespace vimble::test
