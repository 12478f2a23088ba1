/*
 * Exercises how the replies core loads a thread. What the store already holds shows at once, a
 * first page is requested, and its answer records the fetch time and asks for the last page. Each
 * test drives the core through the fixture's fake API, cache, keychain and scheduler: the core
 * makes a call, the test checks its kind and parameters, then answers or fails it, and advances
 * the scheduler through the pagination gate's delays. Later tests cover how refresh chooses
 * between an updates call and a new first page, next pages sent one at a time, gap checks that
 * fill only missing predecessors, and answers that arrive after the core is gone.
 */
#include "Resources/Localizations.h"

#include "RepliesCoreFixture.h"

using namespace vimble;
using namespace vimble::test;
using Kind = RepliesCall::Kind;
using Strings = std::vector<std::string>;
using Direction = MessagePaginationDirection;

namespace {

using RepliesLoadingTest = RepliesCoreTest;

// The stored parent and reply 3 show before any answer, and the only call out is the first page,
// with a limit of 30 and authors asked for. Paging stays shut until that page answers. Its answer
// then sets success, records the fetch time and asks for the last page.
TEST_F(RepliesLoadingTest, OpeningShowsTheStoreThenTheFirstAndTheLastPage)
{
    // The parent record's second argument, 5, is the count the parent row later shows as
    // commentsCount.
    storeParent(parentRecord(kOther, 5));
    storeReplies({ replyRecord(3, kOther, 0) });
    open(parentRecord(kOther, 5));
    EXPECT_EQ(rowIds(), (QList<qint64> { kParentId, 3 })) << "what the store holds shows at once";
    EXPECT_EQ(api->kinds(), Strings { "first" }) << "no updates before anything was fetched";
    RepliesCall& first = api->last(Kind::first);
    EXPECT_EQ(first.integer("chatId"), kTopicId);
    EXPECT_EQ(first.integer("messageId"), kParentId);
    EXPECT_EQ(first.integer("limit"), 30);
    EXPECT_TRUE(first.body.value("authors").toBool());
    EXPECT_FALSE(core->paginationGate().needLoadMore());

    // replyRange(3, 2) is replies 3 and 4. The answer's time, five seconds before kRepliesNow,
    // becomes the fetch time, not the clock's now.
    answerPage(first, replyRange(3, 2), kRepliesNow.addSecs(-5));
    EXPECT_EQ(*model().state, RepliesViewModel::ViewState::success);
    EXPECT_EQ(cache.getRepliesFetchTime(kParentId), kRepliesNow.addSecs(-5));
    EXPECT_TRUE(core->paginationGate().needLoadMore());
    EXPECT_EQ(api->kinds(), (Strings { "first", "last" }));

    // Reply 9 from the last page joins after 3 and 4. The fetch time keeps the first page's value
    // and no further call goes out.
    answerPage(api->last(Kind::last), { replyRecord(9, kOther, 8) }, kRepliesNow);
    EXPECT_EQ(rowIds(), (QList<qint64> { kParentId, 3, 4, 9 }));
    EXPECT_EQ(cache.getRepliesFetchTime(kParentId), kRepliesNow.addSecs(-5)) << "only a first page sets it";
    EXPECT_EQ(api->kinds(), (Strings { "first", "last" }));
    // Rows: the parent without avatar and actions, replies with their avatars and no actions.
    const QList<MessageTableCellModel>& rows = *model().cellModels;
    EXPECT_TRUE(rows[0].isHiddenAvatar && rows[0].isHiddenActions);
    // The parent row shows the parent's own reply count, 5, not the number of rows loaded.
    EXPECT_EQ(rows[0].commentsCount, 5);
    EXPECT_FALSE(rows[1].isHiddenAvatar);
    EXPECT_TRUE(rows[1].isHiddenActions);
    EXPECT_FALSE(rows[1].likesCount.has_value());
}

// The view sets spinning itself after viewDidLoad, so the check after deliverStore tells whether
// the core turned it off. With a parent counting no replies the stored rows are final, while with
// 4 the spinner waits for the first page.
TEST_F(RepliesLoadingTest, TheSpinnerWaitsForTheFirstPageOnlyWhileTheParentCountsReplies)
{
    struct Case {
        qint64 repliesCount;
        bool spinningBeforeFirstPage;
    };
    for (const Case& c : { Case { 0, false }, Case { 4, true } }) {
        SCOPED_TRACE(c.repliesCount);
        storeParent(parentRecord(kOther, c.repliesCount));
        make(parentRecord(kOther, c.repliesCount));
        core->viewDidLoad();
        // The view starts its spinner as it binds, after the core has started.
        view->spinning = true;
        deliverStore();
        EXPECT_EQ(rowIds(), QList<qint64> { kParentId });
        EXPECT_EQ(view->spinning, c.spinningBeforeFirstPage);
        // An empty page changes nothing in the store; the view stops its spinner on the state.
        answerPage(api->last(Kind::first), {});
        EXPECT_EQ(*model().state, RepliesViewModel::ViewState::success);
        EXPECT_EQ(rowIds(), QList<qint64> { kParentId });
        // Dropping the core and the recorded calls lets the next case open its own screen on the
        // same fakes.
        core.reset();
        api->calls.clear();
    }
}

// After a failed first page, the error state and one no-network alert show and no last page is
// asked. A load at row 1 then sends nothing, because paging never opened.
TEST_F(RepliesLoadingTest, AFailedFirstPageAlertsAndARefreshLaterArmsPagingAndAsksForTheLastPage)
{
    open();
    api->fail(api->last(Kind::first), NetworkError::notConnected());
    EXPECT_EQ(*model().state, RepliesViewModel::ViewState::error);
    EXPECT_EQ(view->alerts, std::vector<QString> { localizedString(Localizations::General::vimbleErrorNoNetwork) });
    EXPECT_EQ(api->kinds(), Strings { "first" }) << "no last page after a failed first";

    core->needLoadMoreMessages(1);
    EXPECT_EQ(api->count(Kind::after), 0u);

    // Pulled down with nothing fetched: the first page again, and with its answer paging opens.
    core->needRefreshMessages(true);
    // kinds(1) lists the calls from the second on, leaving out the failed first page.
    EXPECT_EQ(api->kinds(1), Strings { "first" });
    answerPage(api->last(Kind::first), replyRange(1, 30));
    EXPECT_EQ(api->kinds(2), Strings { "last" });
    EXPECT_TRUE(core->paginationGate().isOpen());
    answerPage(api->last(Kind::last), {});
    // With the last page answered, a load at row 30 asks for replies after reply 30, the reply on
    // that row.
    core->needLoadMoreMessages(30);
    EXPECT_EQ(api->last(Kind::after).integer("replyId"), 30);
}

// The first page fails on a locked keychain, and reads of the stored access token are set to fail
// as interaction not allowed, so the pull has to go through an unlock request. Only once the
// unlock is answered and the scheduler drains does the first page go out again.
TEST_F(RepliesLoadingTest, APullWhileTheKeyringKeepsTheSessionAsksItOnceAndRefreshesWhenItOpens)
{
    open();
    api->fail(api->last(Kind::first), NetworkError::keychainLocked());
    keychain->items.write("access", KeyChain::encodeValue("token"));
    keychain->fail(KeychainStatus::interactionNotAllowed, ScriptedKeychainBackend::reads, { "access" });

    core->needRefreshMessages(true);
    EXPECT_EQ(keychain->unlockRequests, 1);
    EXPECT_EQ(api->kinds(1), Strings {}) << "nothing goes out while the keyring is asked";
    keychain->answerUnlock(true);
    scheduler.runUntilIdle();
    EXPECT_EQ(api->kinds(1), Strings { "first" });
}

// The failed first page leaves nothing fetched, so the pull asks for a first page again, and even
// an empty answer to it must stop the refresh control. The count is compared with its earlier
// value, not with a fixed number.
TEST_F(RepliesLoadingTest, APulledFirstPageThatChangesNothingStillEndsTheRefresh)
{
    open();
    api->fail(api->last(Kind::first), NetworkError::somethingWasWrong());
    core->needRefreshMessages(true);
    const int stops = view->refreshStops;
    answerPage(api->last(Kind::first), {});
    EXPECT_GT(view->refreshStops, stops);
}

// An updates call needs both a recorded fetch time and shown replies. A pull missing either falls
// back to the first page, and a refresh that is not a pull sends nothing without a fetch time. The
// updates call spans the first to the last shown reply, 1 to 3 here, and carries the fetch time in
// milliseconds.
TEST_F(RepliesLoadingTest, RefreshAsksForUpdatesBetweenTheShownRepliesOrFallsBackToTheFirstPage)
{
    struct Case {
        const char* label;
        bool fetched;
        bool replies;
        bool isPool;
        Strings calls;
    };
    const Case cases[] = {
        { "fetched, pulled", true, true, true, { "updates" } },
        { "fetched, from a load", true, true, false, { "updates" } },
        { "no fetch time, pulled", false, true, true, { "first" } },
        { "no replies, pulled", true, false, true, { "first" } },
        { "no fetch time, from a load", false, true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        openWith(c.replies ? replyRange(1, 3) : QList<APIReply> {});
        // Clearing the cache drops the fetch time that openWith left behind.
        if (!c.fetched)
            cache.clear();
        const std::size_t before = api->calls.size();
        core->needRefreshMessages(c.isPool);
        EXPECT_EQ(api->kinds(before), c.calls);
        if (c.calls == Strings { "updates" }) {
            const RepliesCall& updates = api->last(Kind::updates);
            EXPECT_EQ(updates.integer("startId"), 1);
            EXPECT_EQ(updates.integer("endId"), 3);
            EXPECT_EQ(updates.integer("time"), kRepliesNow.toMSecsSinceEpoch());
            EXPECT_EQ(updates.integer("messageId"), kParentId);
        }
        // Everything openWith built is torn down, and the account holder and topic are stored
        // again, so each case opens from the same state.
        core.reset();
        api->calls.clear();
        cache.clear();
        cache.setAccountHolderId(kHolder);
        storage.clearAllEntities();
        const APITopic topic = topicRecord();
        TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
    }
}

// An updates answer moves the fetch time to the answer's time, 60 seconds on, ends the refresh and
// replaces reply 2's text on row 2, since row 0 is the parent. A failed updates pull alerts once
// and keeps that fetch time.
TEST_F(RepliesLoadingTest, UpdatesMoveTheFetchTimeOnAndAFailedPullAlerts)
{
    openWith(replyRange(1, 3));
    const int stops = view->refreshStops;
    core->needRefreshMessages(true);
    APIReply edited = replyRecord(2);
    edited.content = QStringLiteral("edited elsewhere");
    answerPage(api->last(Kind::updates), { edited }, kRepliesNow.addSecs(60));
    EXPECT_EQ(cache.getRepliesFetchTime(kParentId), kRepliesNow.addSecs(60));
    EXPECT_GT(view->refreshStops, stops);
    EXPECT_EQ(model().cellModels->at(2).text, QStringLiteral("edited elsewhere"));

    core->needRefreshMessages(true);
    api->fail(api->last(Kind::updates), NetworkError::somethingWasWrong());
    EXPECT_EQ(view->alerts.size(), 1u);
    EXPECT_EQ(cache.getRepliesFetchTime(kParentId), kRepliesNow.addSecs(60));
}

// The second load at row 30 is turned away while the first is out, so only one updates call and
// one after call go out. A full answer keeps the gate loading until unlockDelay has passed. An
// empty answer keeps loads shut for shortPageBlock, checked one tick on either side of its end.
TEST_F(RepliesLoadingTest, NextPagesRunOneAtATimeAndAShortPageShutsPagingForTenSeconds)
{
    openWith(replyRange(1, 30));
    const std::size_t opened = api->calls.size();

    core->needLoadMoreMessages(30);
    core->needLoadMoreMessages(30);
    // Every load starts with the updates between the shown replies.
    EXPECT_EQ(api->kinds(opened), (Strings { "updates", "after" }));
    RepliesCall& after = api->last(Kind::after);
    EXPECT_EQ(after.integer("replyId"), 30);
    EXPECT_EQ(after.integer("limit"), 30);

    // A full page keeps paging on, once the unlock delay has passed.
    api->answer(after, APIReplies { kRepliesNow, replyRange(31, 30), std::nullopt });
    scheduler.advance(PaginationGate::unlockDelay - Scheduler::Duration(1));
    EXPECT_TRUE(core->paginationGate().isLoadingPagination());
    scheduler.advance(Scheduler::Duration(1));
    EXPECT_TRUE(core->paginationGate().isOpen());
    // Delivering the store gives the core rows 31 to 60, so row 60 names reply 60.
    deliverStore();
    core->needLoadMoreMessages(60);
    ASSERT_EQ(api->count(Kind::after), 2u);
    EXPECT_EQ(api->last(Kind::after).integer("replyId"), 60);

    // A short page, an empty one too, shuts it for ten seconds.
    api->answer(api->last(Kind::after), APIReplies { kRepliesNow, {}, std::nullopt });
    scheduler.advance(PaginationGate::shortPageBlock - Scheduler::Duration(1));
    core->needLoadMoreMessages(60);
    EXPECT_EQ(api->count(Kind::after), 2u);
    scheduler.advance(Scheduler::Duration(1));
    core->needLoadMoreMessages(60);
    EXPECT_EQ(api->count(Kind::after), 3u);
}

// With view->edgeRowInView naming the last row, a load turned away during the unlock delay is not
// lost. As long as the last row changed, the core asks for the next page by itself when the gate
// reopens.
TEST_F(RepliesLoadingTest, PagingThatReopensWithANewLastRowInViewAsksForTheNextPage)
{
    openWith(replyRange(1, 30));
    // The store's last publication is past its throttle: the next one goes out at once.
    scheduler.advance(RepliesCore::storeThrottle);
    const Scheduler::Duration tick(1);
    // The helper answers the latest after call and drains the store on both sides of one tick, so
    // the new rows reach the core. That tick counts toward the unlock delay.
    const auto answer = [&](const QList<APIReply>& replies) {
        api->answer(api->last(Kind::after), APIReplies { kRepliesNow, replies, std::nullopt });
        drainStore();
        scheduler.advance(tick);
        drainStore();
    };
    view->edgeRowInView = 30;
    core->needLoadMoreMessages(30);
    answer(replyRange(31, 30));
    ASSERT_EQ(rowIds().size(), 61);

    // The new last row shows inside the unlock delay: turned away, then asked for as paging opens.
    view->edgeRowInView = 60;
    core->needLoadMoreMessages(60);
    EXPECT_EQ(api->count(Kind::after), 1u);
    // One tick already passed inside the helper, so this brings the total to exactly unlockDelay.
    scheduler.advance(PaginationGate::unlockDelay - tick);
    ASSERT_EQ(api->count(Kind::after), 2u);
    EXPECT_EQ(api->last(Kind::after).integer("replyId"), 60);

    // A page that brought nothing new leaves the last row where it was: not asked for again.
    answer(replyRange(1, 30));
    scheduler.advance(PaginationGate::unlockDelay);
    EXPECT_EQ(api->count(Kind::after), 2u);
}

// A limit set before viewDidLoad applies to the first call and to every after call. A page as long
// as that limit counts as full, so two of two keeps needLoadMore.
TEST_F(RepliesLoadingTest, ThePageSizeSetBeforeOpeningIsAskedForAndMakesAPageFull)
{
    make();
    core->setLimitReplies(2);
    core->viewDidLoad();
    deliverStore();
    EXPECT_EQ(api->last(Kind::first).integer("limit"), 2);
    answerPage(api->last(Kind::first), replyRange(1, 2));
    answerPage(api->last(Kind::last), {});
    core->needLoadMoreMessages(2);
    EXPECT_EQ(api->last(Kind::after).integer("limit"), 2);
    answerPage(api->last(Kind::after), replyRange(3, 2));
    EXPECT_TRUE(core->paginationGate().needLoadMore()) << "two of two is a full page";
}

// Rows 1 to 3 hold replies. Row 0 is the parent and rows 4 and 40 hold nothing, so loads there
// neither ask nor close the gate.
TEST_F(RepliesLoadingTest, ARowWithoutAReplyLeavesPagingOpen)
{
    openWith(replyRange(1, 3));
    for (int index : { 0, 4, 40 })
        core->needLoadMoreMessages(index);
    EXPECT_EQ(api->count(Kind::after), 0u);
    EXPECT_TRUE(core->paginationGate().isOpen());
    core->needLoadMoreMessages(3);
    EXPECT_EQ(api->last(Kind::after).integer("replyId"), 3);
}

// The failed page is not treated as a short one: needLoadMore stays true, and the gate unlocks
// after the same unlockDelay as after an answer.
TEST_F(RepliesLoadingTest, AFailedNextPageAlertsAndUnlocksHalfASecondLater)
{
    openWith(replyRange(1, 30));
    core->needLoadMoreMessages(30);
    api->fail(api->last(Kind::after), NetworkError::somethingWasWrong());
    EXPECT_EQ(view->alerts.size(), 1u);
    EXPECT_TRUE(core->paginationGate().needLoadMore()) << "a failure is no short page";
    EXPECT_TRUE(core->paginationGate().isLoadingPagination());
    scheduler.advance(PaginationGate::unlockDelay);
    EXPECT_TRUE(core->paginationGate().isOpen());
}

// Each check that asks sends an updates call before the fill. The fill's replyId is the pivot: the
// row's own reply when looking before, and the reply on the row above when looking after.
TEST_F(RepliesLoadingTest, GapChecksFillOnlyMissingPredecessors)
{
    // Rows 1 to 4: reply 2 after the missing 1, 3 after 2, 5 after the missing 4, and 6 marked
    // as the first of the thread.
    struct Case {
        const char* label;
        int row;
        Direction direction;
        Strings calls;
        qint64 pivot;
    };
    const Case cases[] = {
        { "gap before the first row", 1, Direction::before, { "updates", "before" }, 2 },
        { "no row above the first", 1, Direction::after, {}, 0 },
        { "predecessor shown", 2, Direction::before, {}, 0 },
        { "gap, from the reply", 3, Direction::before, { "updates", "before" }, 5 },
        { "gap, from the row above", 3, Direction::after, { "updates", "after" }, 3 },
        { "first of the thread", 4, Direction::before, {}, 0 },
        { "past the end", 9, Direction::before, {}, 0 },
        { "the parent's row", 0, Direction::after, {}, 0 },
    };
    openWith({ replyRecord(2), replyRecord(3), replyRecord(5), replyRecord(6, kHolder, 0) });
    ASSERT_EQ(shownIds(), (QList<qint64> { 2, 3, 5, 6 }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t before = api->calls.size();
        core->validatePreviousMessage(c.row, c.direction);
        EXPECT_EQ(api->kinds(before), c.calls);
        if (!c.calls.empty())
            EXPECT_EQ(api->calls.back().integer("replyId"), c.pivot);
    }

    // Once the gap is filled, the same check asks for nothing.
    answerPage(api->last(Kind::before), { replyRecord(4) });
    ASSERT_EQ(shownIds(), (QList<qint64> { 2, 3, 4, 5, 6 }));
    const std::size_t filled = api->calls.size();
    // Row 4 now holds reply 5, whose predecessor 4 is shown, so neither side asks.
    core->validatePreviousMessage(4, Direction::before);
    core->validatePreviousMessage(4, Direction::after);
    EXPECT_EQ(api->kinds(filled), Strings {});
}

TEST_F(RepliesLoadingTest, AGapIsFilledOnceAtATimeFromEachSide)
{
    // A key held at the gap before reply 5 checks it on every repeat; what settles a fill, its
    // answer or its failure, lets the next check ask again while the gap stays.
    const struct {
        Direction direction;
        Kind kind;
        const char* name;
        bool fails;
    } cases[] {
        { Direction::before, Kind::before, "before", false },
        { Direction::before, Kind::before, "before", true },
        { Direction::after, Kind::after, "after", false },
        { Direction::after, Kind::after, "after", true },
    };
    // Row 3 holds reply 5, whose predecessor 4 is missing, so every case checks a real gap.
    openWith({ replyRecord(2), replyRecord(3), replyRecord(5), replyRecord(6) });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.fails ? "failed" : "answered");
        const std::size_t from = api->calls.size();
        core->validatePreviousMessage(3, c.direction);
        core->validatePreviousMessage(3, c.direction);
        EXPECT_EQ(api->kinds(from), (Strings { "updates", c.name }));
        if (c.fails)
            api->fail(api->last(c.kind), NetworkError::somethingWasWrong());
        else
            answerPage(api->last(c.kind), {});
        const std::size_t settled = api->calls.size();
        core->validatePreviousMessage(3, c.direction);
        EXPECT_EQ(api->kinds(settled), (Strings { "updates", c.name }));
        // Settling the repeated fill leaves no call out before the next case.
        answerPage(api->last(c.kind), {});
    }
}

// The first-page call is copied before the core is dropped. Answering it afterwards stores no
// reply, sets no fetch time and asks for no last page.
TEST_F(RepliesLoadingTest, AnswersAfterTheScreenIsGoneWriteNothing)
{
    open();
    RepliesCall first = api->last(Kind::first);
    core.reset();
    answerPage(first, replyRange(1, 3));
    EXPECT_FALSE(storedReply(1).has_value());
    EXPECT_FALSE(cache.getRepliesFetchTime(kParentId).has_value());
    EXPECT_EQ(api->count(Kind::last), 0u);
}

// Reply 7 belongs to parent 501 and is written straight to storage, and it stays out of the rows.
// Replies 9 and 2, answered in that order, show as 2 then 9.
TEST_F(RepliesLoadingTest, OnlyRepliesOfTheParentShowOldestFirst)
{
    open();
    APIReply other = replyRecord(7);
    other.messageId = 501;
    APIMessage otherParent = parentRecord();
    otherParent.id = 501;
    storeParent(otherParent);
    RepliesProvider().update(ReplyUpdate { other, 501 }, storage);
    answerPage(api->last(Kind::first), { replyRecord(9), replyRecord(2) });
    EXPECT_EQ(shownIds(), (QList<qint64> { 2, 9 }));
}

} // namespace
