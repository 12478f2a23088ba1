#include "Persistance/Models/APIReply.h"
#include "Platform/Dispatch/FakeScheduler.h"
#include "Presentation/Messages/GapFill.h"
#include "Presentation/Messages/InputTextEcho.h"
#include "Presentation/Messages/LoadedIdSet.h"

using namespace vimble;

namespace {

// What an input shows after a run of typing and model deliveries, each delivery arriving in the
// order of the writes that made it.
TEST(InputTextEchoTest, TheInputKeepsTheUsersLatestTypingAndTakesTheCoresOwnChanges)
{
    struct Step {
        enum Kind { type, coreWrites, deliver } kind;
        QString text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString shown;
        int writes;
    };
    const Case cases[] = {
        { "fast typing is never rolled back",
          { { Step::type, "a" }, { Step::type, "ab" }, { Step::deliver, {} }, { Step::type, "abc" },
            { Step::deliver, {} }, { Step::deliver, {} } },
          "abc", 0 },
        { "the core clears the input after a send",
          { { Step::type, "hi" }, { Step::deliver, {} }, { Step::coreWrites, "" }, { Step::deliver, {} } }, "", 1 },
        { "the core starts an edit",
          { { Step::coreWrites, "message 2" }, { Step::deliver, {} } }, "message 2", 1 },
        { "typing after the core's change wins",
          { { Step::coreWrites, "" }, { Step::type, "x" }, { Step::deliver, {} }, { Step::deliver, {} } }, "x", 0 },
        { "a value the input already shows is not written again",
          { { Step::type, "same" }, { Step::deliver, {} }, { Step::coreWrites, "same" }, { Step::deliver, {} } },
          "same", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTextEcho echo;
        QString shown;
        std::deque<QString> published;
        int writes = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::type:
                shown = step.text;
                echo.userTyped(step.text);
                published.push_back(step.text);
                break;
            case Step::coreWrites:
                published.push_back(step.text);
                break;
            case Step::deliver:
                ASSERT_FALSE(published.empty());
                if (echo.shouldShow(published.front(), shown)) {
                    shown = published.front();
                    ++writes;
                }
                published.pop_front();
                break;
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(writes, c.writes);
    }
}

// The replies screen keeps its ids on the main thread and checks reply rows, whose row 0 is the
// parent message.
TEST(GapCheckTest, RepliesCheckInlineAgainstTheRowAboveOrTheReplyItself)
{
    auto reply = [](qint64 id, qint64 prevId) {
        APIReply record;
        record.id = id;
        record.prevId = prevId;
        return record;
    };
    const QList<APIReply> replies { reply(1, 0), reply(2, 1), reply(9, 8) };
    LoadedIdSet ids;
    ids.replace({ 1, 2, 9 });
    FakeScheduler scheduler;

    std::vector<qint64> fills;
    auto check = [&](qsizetype index, qsizetype pivotIndex) {
        if (auto fill = gapFill(replies, index, pivotIndex)) {
            ids.whenMissing(fill->missingId, scheduler, [&fills, pivot = fill->pivotId] { fills.push_back(pivot); });
        }
    };
    check(0, 0);  // the first reply of the message
    check(1, 0);  // its predecessor is shown
    check(5, 4);  // no such row
    EXPECT_TRUE(fills.empty());
    check(2, 2);  // before the reply itself
    check(2, 1);  // after the reply above it
    EXPECT_EQ(fills, (std::vector<qint64> { 9, 2 })) << "inline, without a turn of the loop";
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
