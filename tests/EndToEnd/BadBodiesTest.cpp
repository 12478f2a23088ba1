/*
 * Sends each malformed body as the answer to both a topics page request and a registration, and
 * checks that each call fails once as a bad format without completing. Between bodies the store,
 * the cache, the account holder and the access token must stay as they were, and the console must
 * name each failure once without echoing the body. After the loop, an unfaulted request must still
 * return a page.
 */
#include "EndToEnd/LocalServiceFixture.h"

#include "Persistance/Models/TopicsProvider.h"
#include "Presentation/Topics/TopicsStoreWriter.h"

#include "support/ConsoleCapture.h"

using namespace vimble;
using namespace vimble::test;

namespace {

class BadBodiesTest : public LocalServiceFixture {
protected:
    /// Runs `send` and waits until it fails; the failures shown and whether it completed.
    std::vector<NetworkError::Kind> failuresOf(const std::function<void(Handler, std::function<void()>)>& send)
    {
        // Failures shown before this call are skipped in the result.
        const std::size_t before = shown.size();
        bool completed = false;
        send(failureHandler(), [&completed] { completed = true; });
        // Either outcome ends the wait; completing is then the failure.
        EXPECT_TRUE(waitUntil([&] { return completed || shown.size() > before; }));
        EXPECT_FALSE(completed);
        return { shown.begin() + qsizetype(before), shown.end() };
    }

    qint64 storedTopics() { return DataProvider<Topic>().count(storage); }
    qint64 storedUsers()
    {
        // Waits on an empty block on the main context before counting.
        storage.moc()->performAndWait([](StoreContext&) { });
        return DataProvider<User>().count(storage);
    }
};

struct BadBody {
    const char* name;
    QByteArray body;
};

std::vector<BadBody> badBodies()
{
    // Twenty megabytes of a member nobody reads, then a required member of the wrong type.
    QByteArray huge = R"({"padding":")" + QByteArray(20 * 1024 * 1024, 'x') + R"(","fetchTime":"now","chats":[]})";
    return {
        { "truncated JSON", R"({"fetchTime":1700000000000,"chats":[{"id":1,"title":"Bo)" },
        { "a required member of the wrong type", R"({"fetchTime":1700000000000,"chats":"none"})" },
        { "a 20 MB body", std::move(huge) },
        { "an empty 200", QByteArray() },
    };
}

TEST_F(BadBodiesTest, ABadBodyIsABadFormatThatLeavesTheStoreAndTheSessionUntouched)
{
    const APIAccountHolder holder = registerDevice();
    // The registration's user must be stored before the baseline is taken.
    ASSERT_TRUE(waitUntil([&] { return storedUsers() == 1; }));
    const auto tokensBefore = tokens.load(Token::access);
    const TopicsStoreWriter topicsScreen(std::make_shared<TopicsProvider>(), users, storage, cache, identity);

    for (const BadBody& bad : badBodies()) {
        SCOPED_TRACE(bad.name);
        ConsoleCapture console;
        // Each rule fails only the next matching request, so each body is used once per endpoint.
        control().failNext("GET", "/v1/chats/window", 1, devservice::Fault::withBody(bad.body));
        control().failNext("POST", "/v1/auth/register", 1, devservice::Fault::withBody(bad.body));

        // The topics screen writes a page it receives; a second registration would store a new account.
        const auto pageFailures = failuresOf([&](Handler h, std::function<void()> done) {
            // Writing the page is what would change the store and the cache if the bad body
            // decoded.
            topics->getTopics(GetTopicsRequest { .limit = 20 }, h, [&, done](const APITopics& page) {
                topicsScreen.writePage(TopicType::all, page, topicsScreen.mark(), 0);
                done();
            });
        });
        const auto registerFailures = failuresOf([&](Handler h, std::function<void()> done) {
            auth->register_(RegisterRequest { "another-device", AppConstants::operationSystem() }, h,
                            [done](const APIAccountHolder&) { done(); }, {});
        });

        EXPECT_EQ(pageFailures, std::vector { NetworkError::Kind::badResponseFormat });
        EXPECT_EQ(registerFailures, std::vector { NetworkError::Kind::badResponseFormat });
        EXPECT_EQ(storedTopics(), 0);
        EXPECT_FALSE(cache.allTopicsOffset().has_value());
        EXPECT_FALSE(cache.allTopicsFetchTime().has_value());
        EXPECT_EQ(storedUsers(), 1);
        EXPECT_EQ(cache.accountHolderId(), holder.user.id);
        EXPECT_EQ(tokens.load(Token::access), tokensBefore);
        // One line per failure, naming the record and never the body.
        const QStringList lines = console.linesStartingWith("Decoding ");
        EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        for (const QString& line : console.lines())
            EXPECT_FALSE(line.contains("Bo") || line.contains("none") || line.contains("xxx")) << line.toStdString();
    }

    // The session goes on as before.
    const auto page = await<APITopics>([&](Handler h, auto done) { topics->getTopics(GetTopicsRequest {}, h, done); });
    ASSERT_TRUE(page);
    // Three chats expected from the unfaulted answer.
    EXPECT_EQ(page->chats.value_or(QList<APITopic> {}).size(), 3);
}

} // namespace
