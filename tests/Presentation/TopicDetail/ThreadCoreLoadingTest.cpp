#include "Common/FoundationExtensions.h"

#include "ThreadCoreFixture.h"

#include <QScopeGuard>
#include <QSemaphore>

using namespace vimble;
using namespace vimble::test;
using Kind = ThreadCall::Kind;
using State = TopicDetailViewModel::ViewState;
using Strings = std::vector<std::string>;

namespace {

class ThreadLoadingTest : public ThreadCoreTest {
protected:
    /// Opens the thread and answers its first page with `messages`.
    void openWith(const QList<APIMessage>& messages)
    {
        open();
        answerPage(api->last(Kind::first), messages);
    }

    /// Sets the filter and answers the load it starts with `messages`.
    void switchTo(FilterMessagesType filter, const QList<APIMessage>& messages)
    {
        model().currentFilter = filter;
        const Kind kind = filter == FilterMessagesType::newest ? Kind::last
            : filter == FilterMessagesType::notSelected    ? Kind::first
                                                           : Kind::filtered;
        answerPage(api->last(kind), messages);
    }
};

TEST_F(ThreadLoadingTest, OpensOnTheStoredRowsThenTheFirstPage)
{
    storeMessages(messageRange(1, 2));
    open();
    // The first filter starts the first page; nothing was on screen yet, so the spinner runs.
    EXPECT_EQ(api->kinds(), Strings { "first" });
    EXPECT_EQ(api->last(Kind::first).integer("limit"), 30);
    EXPECT_TRUE(api->last(Kind::first).body.value("authors").toBool());
    EXPECT_TRUE(view->spinning);

    deliverStore();
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(rowIds(), shownIds());
    // Still loading: the stored rows alone do not end the spinner.
    EXPECT_TRUE(view->spinning);

    answerPage(api->last(Kind::first), messageRange(1, 4));
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2, 3, 4 }));
    EXPECT_EQ(*model().state, State::success);
    EXPECT_FALSE(view->spinning);
    EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), kThreadNow);

    // Opening again asks for the first page again; its answer leaves the stored time alone.
    core.reset();
    open();
    answerPage(api->last(Kind::first), messageRange(1, 4), {}, kThreadNow.addSecs(60));
    EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), kThreadNow);
}

TEST_F(ThreadLoadingTest, APullWhileTheKeyringKeepsTheSessionAsksItOnceAndRefreshesWhenItOpens)
{
    open();
    answerPage(api->last(Kind::first), messageRange(1, 2));
    keychain->fail(KeychainStatus::interactionNotAllowed, ScriptedKeychainBackend::reads, { "access" });
    keychain->items.write("access", KeyChain::encodeValue("token"));
    const std::size_t calls = api->kinds().size();

    // Dismissed: nothing goes out and the refresh ends.
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    EXPECT_EQ(keychain->unlockRequests, 1) << "a second pull while the keyring is asked asks nothing more";
    const int stops = view->refreshStops;
    keychain->answerUnlock(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(api->kinds().size(), calls);
    EXPECT_EQ(view->refreshStops, stops + 1);

    // Unlocked at the next pull: the refresh goes.
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    EXPECT_EQ(keychain->unlockRequests, 2);
    keychain->answerUnlock(true);
    scheduler.runUntilIdle();
    EXPECT_EQ(api->kinds(calls), Strings { "updates" });
}

TEST_F(ThreadLoadingTest, EachFilterAsksForItsPageAndShowsItsStubWhenEmpty)
{
    struct Case {
        FilterMessagesType filter;
        Kind kind;
        QString serverFilter;
        StubType stub;
    };
    const Case cases[] = {
        { FilterMessagesType::newest, Kind::last, QString(), StubType::noAllMessages },
        { FilterMessagesType::my, Kind::filtered, QStringLiteral("own"), StubType::noMyMessages },
        { FilterMessagesType::top, Kind::filtered, QStringLiteral("likes"), StubType::noTopMessages },
        { FilterMessagesType::notSelected, Kind::first, QString(), StubType::noAllMessages },
    };
    openWith({});
    EXPECT_EQ(view->stub, StubType::noAllMessages);
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.filter));
        const std::size_t before = api->calls.size();
        model().currentFilter = c.filter;
        ASSERT_EQ(api->calls.size(), before + 1);
        ThreadCall& call = api->calls.back();
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.body.value("filter").toString(), c.serverFilter);
        if (c.kind == Kind::filtered) {
            EXPECT_EQ(call.integer("offset"), 0);
            EXPECT_FALSE(call.body.contains("time")) << "a new filter starts without a fetch time";
            // The list empties at once, without a stub, under a spinner.
            EXPECT_EQ(view->stub, std::nullopt);
            EXPECT_TRUE(view->spinning);
        }
        answerPage(call, {});
        EXPECT_EQ(view->stub, c.stub);
        EXPECT_FALSE(view->spinning);
        EXPECT_TRUE(core->messages().isEmpty());
    }
}

TEST_F(ThreadLoadingTest, NewestShowsTheStoreNewestFirstAndBackAgain)
{
    openWith(messageRange(1, 3));
    switchTo(FilterMessagesType::newest, {});
    EXPECT_EQ(shownIds(), (QList<qint64> { 3, 2, 1 }));
    switchTo(FilterMessagesType::my, messageRange(1, 1));
    EXPECT_EQ(shownIds(), (QList<qint64> { 1 }));
    switchTo(FilterMessagesType::notSelected, {});
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2, 3 }));
}

TEST_F(ThreadLoadingTest, TopListIsRankedFromItsStartWithoutRepeatsOrGaps)
{
    openWith({});
    auto liked = [](qint64 id, qint64 likes) {
        APIMessage message = threadMessage(id);
        message.likesCount = likes;
        return message;
    };
    switchTo(FilterMessagesType::top, { liked(3, 9), liked(1, 5) });
    EXPECT_EQ(shownIds(), (QList<qint64> { 3, 1 }));

    // The next page asks from the rows shown and the list is ranked anew up to the new total.
    core->needLoadMoreMessages(1);
    ThreadCall& next = api->last(Kind::filtered);
    EXPECT_EQ(next.integer("offset"), 2);
    EXPECT_TRUE(next.body.contains("time")) << "later pages carry the previous answer's time";
    answerPage(next, { liked(4, 7), liked(2, 0) });
    EXPECT_EQ(shownIds(), (QList<qint64> { 3, 4, 1, 2 }));

    // A refresh whose messages are all shown keeps the list as it is, with no repeats.
    core->needRefreshMessages(FilterMessagesType::top, true);
    ThreadCall& refresh = api->last(Kind::filtered);
    EXPECT_EQ(refresh.integer("offset"), 0);
    answerPage(refresh, { liked(3, 9), liked(4, 7) });
    EXPECT_EQ(shownIds(), (QList<qint64> { 3, 4, 1, 2 }));
}

TEST_F(ThreadLoadingTest, AnEmptyFilteredPageShowsNoRowsNotTheWholeThread)
{
    openWith(messageRange(1, 5));
    switchTo(FilterMessagesType::top, {});
    EXPECT_TRUE(core->messages().isEmpty());
    EXPECT_EQ(view->stub, StubType::noTopMessages);

    // Deleted messages count for paging but never show.
    APIMessage deleted = threadMessage(2);
    deleted.deleted = true;
    switchTo(FilterMessagesType::my, { deleted });
    EXPECT_TRUE(core->messages().isEmpty());
    EXPECT_EQ(view->stub, StubType::noMyMessages);
}

TEST_F(ThreadLoadingTest, MyFilterWithoutAnAccountHolderShowsItsStub)
{
    openWith(messageRange(1, 3));
    cache.setAccountHolderId(std::nullopt);
    switchTo(FilterMessagesType::my, messageRange(1, 3));
    EXPECT_TRUE(core->messages().isEmpty());
    EXPECT_EQ(view->stub, StubType::noMyMessages);
}

TEST_F(ThreadLoadingTest, NothingOfAnOldFilterLandsInTheNewOne)
{
    openWith(messageRange(1, 30));
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    ThreadCall& pulled = api->last(Kind::updates);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(api->kinds(1), (Strings { "updates", "updates", "after" }));
    ThreadCall& updates = api->last(Kind::updates);
    ThreadCall& after = api->last(Kind::after);

    switchTo(FilterMessagesType::my, messageRange(1, 2));
    EXPECT_TRUE(after.cancellable.isCancelled());
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2 }));

    // The previous filter's refresh answers late: none of it lands.
    const int refreshStops = view->refreshStops;
    answerPage(updates, messageRange(31, 1), {}, kThreadNow.addSecs(600));
    EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), kThreadNow);
    EXPECT_EQ(stored(31), std::nullopt);
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(view->refreshStops, refreshStops);
    // Nor did it clear the my list's fetch time, which its next refresh sends.
    core->needRefreshMessages(FilterMessagesType::my, true);
    EXPECT_EQ(api->last(Kind::filtered).date("time"), kThreadNow);

    // A late failure of the old filter shows nothing either.
    api->fail(pulled, NetworkError::somethingWasWrong());
    EXPECT_TRUE(view->alerts.empty());
    EXPECT_EQ(*model().state, State::success);
}

TEST_F(ThreadLoadingTest, AFilterChangeCancelsEveryLoadOfTheOldFilterAndWhatStillComesReachesNothing)
{
    openWith(messageRange(1, 30));
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    core->needLoadMoreMessages(29);
    ASSERT_EQ(api->kinds(1), (Strings { "updates", "updates", "after" }));
    std::vector<ThreadCall*> old;
    for (std::size_t index = 1; index < api->calls.size(); ++index)
        old.push_back(&api->calls[index]);

    model().currentFilter = FilterMessagesType::top;
    ASSERT_TRUE(view->spinning);
    for (const ThreadCall* call : old)
        EXPECT_TRUE(call->cancellable.isCancelled()) << kindName(call->kind);

    // A call sent again after a renewed session answers through its handler and completion, out
    // of reach of any handle.
    const int refreshStops = view->refreshStops;
    old[0]->handler->handleError(NetworkError::somethingWasWrong(), {}, {});
    APIMessages late;
    late.fetchTime = kThreadNow.addSecs(600);
    late.messages = messageRange(31, 1);
    old[1]->page(late);
    deliverStore();
    EXPECT_TRUE(view->spinning) << "the new filter's spinner runs on";
    EXPECT_TRUE(view->alerts.empty());
    EXPECT_EQ(view->refreshStops, refreshStops);
    EXPECT_EQ(stored(31), std::nullopt);
    EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), kThreadNow);

    answerPage(api->last(Kind::filtered), messageRange(1, 2));
    EXPECT_FALSE(view->spinning);
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2 }));
}

TEST_F(ThreadLoadingTest, PagesGoAfterTheEdgeRowOfEachFilter)
{
    struct Case {
        FilterMessagesType filter;
        int edgeRow;
        Strings calls;
        qint64 pivot;
        qint64 offset;
    };
    const Case cases[] = {
        { FilterMessagesType::notSelected, 29, { "updates", "after" }, 30, -1 },
        { FilterMessagesType::newest, 0, { "updates", "after" }, 30, -1 },
        { FilterMessagesType::my, 29, { "filtered" }, -1, 30 },
    };
    openWith(messageRange(1, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.filter));
        switchTo(c.filter, c.filter == FilterMessagesType::my ? messageRange(1, 30) : QList<APIMessage> {});
        ASSERT_EQ(core->messages().size(), 30);
        const std::size_t before = api->calls.size();
        core->needLoadMoreMessages(c.edgeRow);
        EXPECT_EQ(api->kinds(before), c.calls);
        ThreadCall& page = api->calls.back();
        if (c.pivot >= 0)
            EXPECT_EQ(page.integer("messageId"), c.pivot);
        if (c.offset >= 0)
            EXPECT_EQ(page.integer("offset"), c.offset);
        answerPage(page, {});
        scheduler.advance(PaginationGate::shortPageBlock);
    }
}

TEST_F(ThreadLoadingTest, PagingGateLetsOnePageRunAndPausesAfterAShortOne)
{
    openWith(messageRange(1, 30));
    auto pagesAsked = [&] { return api->count(Kind::after); };
    auto answer = [&](qsizetype count) {
        APIMessages page;
        page.messages = messageRange(100, count);
        api->answer(api->last(Kind::after), page);
    };
    const Scheduler::Duration tick(1);

    // An index outside the list starts nothing and leaves the gate open.
    core->needLoadMoreMessages(99);
    EXPECT_EQ(pagesAsked(), 0u);
    EXPECT_FALSE(core->paginationGate().isLoadingPagination());

    core->needLoadMoreMessages(29);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 1u) << "one page at a time";
    // A full page: paging reopens half a second after the answer.
    answer(30);
    scheduler.advance(PaginationGate::unlockDelay - tick);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 1u);
    scheduler.advance(tick);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 2u);

    // A short page keeps paging shut for ten seconds.
    answer(29);
    scheduler.advance(PaginationGate::unlockDelay);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 2u);
    scheduler.advance(PaginationGate::shortPageBlock - PaginationGate::unlockDelay - tick);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 2u);
    scheduler.advance(tick);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 3u);

    // A failed page reopens the gate half a second later and says why.
    api->fail(api->last(Kind::after), NetworkError::somethingWasWrong());
    EXPECT_EQ(view->alerts.size(), 1u);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 3u);
    scheduler.advance(PaginationGate::unlockDelay);
    core->needLoadMoreMessages(29);
    EXPECT_EQ(pagesAsked(), 4u);
}

TEST_F(ThreadLoadingTest, PagingThatReopensWithTheListsNewEdgeRowInViewAsksForTheNextPage)
{
    openWith(messageRange(1, 30));
    // The store's last publication is past its throttle: the next one goes out at once.
    scheduler.advance(TopicDetailCore::storeThrottle);
    const Scheduler::Duration tick(1);
    const auto pages = [&] { return api->count(Kind::after); };
    const auto pivot = [&] { return api->last(Kind::after).integer("messageId"); };
    // The answer's rows reach the list on the next turn, well inside the unlock delay.
    const auto answer = [&](const QList<APIMessage>& messages) {
        APIMessages page;
        page.messages = messages;
        api->answer(api->last(Kind::after), page);
        drainQueues();
        scheduler.advance(tick);
        drainQueues();
    };
    view->edgeRowInView = 29;
    core->needLoadMoreMessages(29);
    ASSERT_EQ(pages(), 1u);

    // End shows the new last row while paging is shut: turned away then, asked for when it opens.
    answer(messageRange(31, 30));
    ASSERT_EQ(core->messages().size(), 60);
    view->edgeRowInView = 59;
    core->needLoadMoreMessages(59);
    EXPECT_EQ(pages(), 1u);
    scheduler.advance(PaginationGate::unlockDelay - tick);
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(pivot(), 60);

    // A page that left the list where it was (its rows not there yet, or none new) is not asked
    // for again on its own; neither is a failed one, until the person asks.
    answer(messageRange(1, 30));
    scheduler.advance(PaginationGate::unlockDelay);
    EXPECT_EQ(pages(), 2u);
    core->needLoadMoreMessages(59);
    ASSERT_EQ(pages(), 3u);
    api->fail(api->last(Kind::after), NetworkError::somethingWasWrong());
    scheduler.advance(PaginationGate::unlockDelay);
    EXPECT_EQ(pages(), 3u);
    core->needLoadMoreMessages(59);
    EXPECT_EQ(pages(), 4u);

    // A short page's rows come into view during its block: asked for once the block ends, and
    // an empty answer then is the end of the thread for now.
    answer(messageRange(61, 5));
    view->edgeRowInView = 64;
    scheduler.advance(PaginationGate::shortPageBlock - 2 * tick);
    EXPECT_EQ(pages(), 4u);
    scheduler.advance(tick);
    EXPECT_EQ(pages(), 5u);
    EXPECT_EQ(pivot(), 65);
    answer({});
    scheduler.advance(PaginationGate::shortPageBlock);
    EXPECT_EQ(pages(), 5u);

    // A last row scrolled away again by the time paging opens asks for nothing.
    core->needLoadMoreMessages(64);
    answer(messageRange(66, 30));
    view->edgeRowInView.reset();
    scheduler.advance(PaginationGate::shortPageBlock);
    EXPECT_EQ(pages(), 6u);
}

TEST_F(ThreadLoadingTest, FilterChangeReopensPagingAndDropsTheOldBlock)
{
    openWith(messageRange(1, 30));
    core->needLoadMoreMessages(29);
    answerPage(api->last(Kind::after), messageRange(31, 3));
    switchTo(FilterMessagesType::newest, {});
    core->needLoadMoreMessages(0);
    EXPECT_EQ(api->count(Kind::after), 2u) << "a new filter pages at once";
    answerPage(api->last(Kind::after), messageRange(34, 30));
    // The old filter's ten-second block must not end the new one's half-second wait early, nor
    // its own block run on past the filter change.
    scheduler.advance(PaginationGate::unlockDelay);
    EXPECT_TRUE(core->paginationGate().isOpen());
}

TEST_F(ThreadLoadingTest, GapBetweenTwoLoadedRangesIsFilledFromTheRowAbove)
{
    QList<APIMessage> older = messageRange(1, 5);
    QList<APIMessage> newer = messageRange(20, 6);
    storeMessages(older + newer);
    openWith({});
    ASSERT_EQ(shownIds(), (QList<qint64> { 1, 2, 3, 4, 5, 20, 21, 22, 23, 24, 25 }));

    auto check = [&](int row) {
        const std::size_t before = api->calls.size();
        core->validatePreviousMessage(row);
        drainQueues();
        scheduler.runUntilIdle();
        return api->kinds(before);
    };
    // Rows whose predecessor is loaded, the first row, the first message and rows past the end ask nothing.
    EXPECT_EQ(check(0), Strings {});
    EXPECT_EQ(check(3), Strings {});
    EXPECT_EQ(check(40), Strings {});
    // Message 20 follows 19, which is missing: the page after message 5 fills the gap.
    EXPECT_EQ(check(5), (Strings { "updates", "after" }));
    EXPECT_EQ(api->last(Kind::after).integer("messageId"), 5);
    answerPage(api->last(Kind::after), messageRange(6, 14));
    EXPECT_EQ(shownIds().size(), 25);
    EXPECT_EQ(check(19), Strings {});

    // Under newest the gap is filled downwards, from the newer row above it.
    QList<APIMessage> far = messageRange(40, 3);
    storeMessages(far);
    switchTo(FilterMessagesType::newest, {});
    ASSERT_EQ(shownIds().mid(0, 4), (QList<qint64> { 42, 41, 40, 25 }));
    EXPECT_EQ(check(2), (Strings { "updates", "before" }));
    EXPECT_EQ(api->last(Kind::before).integer("messageId"), 41);

    // The my and top lists have no gaps to fill.
    switchTo(FilterMessagesType::top, far);
    EXPECT_EQ(check(1), Strings {});
}

TEST_F(ThreadLoadingTest, RefreshAsksForUpdatesAndWritesTheChangedMessages)
{
    openWith(messageRange(1, 3));
    for (FilterMessagesType filter : { FilterMessagesType::notSelected, FilterMessagesType::newest }) {
        SCOPED_TRACE(rawValue(filter));
        if (filter != *model().currentFilter)
            switchTo(filter, {});
        const QDateTime before = *cache.getAllMessagesFetchTime(kTopicId);
        const int stops = view->refreshStops;
        core->needRefreshMessages(filter, true);
        ThreadCall& updates = api->last(Kind::updates);
        // Between the oldest and the newest loaded message, whichever way the list runs.
        EXPECT_EQ(updates.integer("startId"), 1);
        EXPECT_EQ(updates.integer("endId"), 3);
        EXPECT_EQ(updates.date("time"), before);

        APIMessage edited = threadMessage(2);
        edited.content = QStringLiteral("edited on %1").arg(rawValue(filter));
        answerPage(updates, {}, QList<APIMessage> { edited }, before.addSecs(60));
        EXPECT_EQ(stored(2)->content, edited.content);
        EXPECT_EQ(core->messages().value(1).content, edited.content);
        EXPECT_EQ(cache.getAllMessagesFetchTime(kTopicId), before.addSecs(60));
        EXPECT_GT(view->refreshStops, stops);
        EXPECT_EQ(*model().state, State::success);
    }
}

TEST_F(ThreadLoadingTest, AFilteredRefreshWritesTheChangesItBrings)
{
    openWith(messageRange(1, 5));
    switchTo(FilterMessagesType::my, messageRange(1, 5));
    core->needRefreshMessages(FilterMessagesType::my, true);
    ThreadCall& pulled = api->last(Kind::filtered);
    EXPECT_EQ(pulled.date("time"), kThreadNow);
    APIMessage edited = threadMessage(4);
    edited.content = QStringLiteral("edited elsewhere");
    answerPage(pulled, {}, QList<APIMessage> { edited }, kThreadNow.addSecs(60));
    EXPECT_EQ(stored(4)->content, edited.content);
    EXPECT_EQ(core->messages().value(3).content, edited.content);
}

TEST_F(ThreadLoadingTest, AStoreListOnItsWayWhenMyOrTopIsPickedDoesNotLand)
{
    openWith(messageRange(1, 5));
    scheduler.advance(TopicDetailCore::storeThrottle);
    // The store's list has passed the throttle when the filter changes, and reaches the core after.
    storeMessages({ threadMessage(6) });
    drainQueues();
    scheduler.post([this] { model().currentFilter = FilterMessagesType::my; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(core->messages().isEmpty());
    answerPage(api->last(Kind::filtered), messageRange(1, 2));
    EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2 }));
}

TEST_F(ThreadLoadingTest, RefreshWithoutFetchTimeFallsBackToTheFirstPageOnlyWhenPulled)
{
    open();
    api->fail(api->last(Kind::first), NetworkError::notConnected());
    EXPECT_EQ(view->stub, StubType::noConnection);
    EXPECT_EQ(*model().state, State::error);

    core->needRefreshMessages(FilterMessagesType::notSelected, false);
    EXPECT_EQ(api->kinds(), Strings { "first" });
    core->needRefreshMessages(FilterMessagesType::notSelected, true);
    EXPECT_EQ(api->kinds(), (Strings { "first", "first" }));
    api->fail(api->last(Kind::first), NetworkError::somethingWasWrong());
    EXPECT_EQ(view->stub, StubType::somethingWasWrong);
    EXPECT_TRUE(view->alerts.empty()) << "an empty list shows its failure as a stub";
}

TEST_F(ThreadLoadingTest, AFailedLoadsStubGivesWayToStoredRowsThatArriveAfterIt)
{
    // The first page fails before the store has delivered what it keeps, as a call refused at
    // once for a locked keyring does.
    storeMessages(messageRange(1, 2));
    for (const NetworkError& error : { NetworkError::keychainLocked(), NetworkError::notConnected() }) {
        SCOPED_TRACE(error.localizedText().toStdString());
        core.reset();
        drainQueues();
        // The store reads nothing for the screen until the failure has been said.
        QSemaphore storeHeld;
        storage.moc()->perform([&storeHeld](StoreContext&) { storeHeld.acquire(); }, SqlStore::ignoreFailure);
        auto letStoreGo = qScopeGuard([&storeHeld] { storeHeld.release(); });
        core = makeCore();
        core->viewDidLoad();
        scheduler.runUntilIdle();
        ASSERT_TRUE(shownIds().isEmpty());
        api->fail(api->last(Kind::first), error);
        EXPECT_EQ(view->stub, failedLoadStubType(error)) << "said while the list is empty";
        letStoreGo.dismiss();
        storeHeld.release();
        deliverStore();
        EXPECT_EQ(shownIds(), (QList<qint64> { 1, 2 }));
        EXPECT_EQ(view->stub, std::nullopt) << "a stub shows only over an empty list";
    }
}

TEST_F(ThreadLoadingTest, FailuresShowAsTheLoadChose)
{
    storeMessages({ threadMessage(10, 100, 9), threadMessage(11) });
    openWith(messageRange(1, 3));
    // A visible list stays and the failure shows as an alert.
    model().currentFilter = FilterMessagesType::newest;
    api->fail(api->last(Kind::last), NetworkError::somethingWasWrong());
    deliverStore();
    ASSERT_EQ(shownIds(), (QList<qint64> { 11, 10, 3, 2, 1 }));
    EXPECT_EQ(view->alerts.size(), 1u);
    EXPECT_EQ(view->stub, std::nullopt);
    EXPECT_EQ(*model().state, State::error);

    // A gap fill before a message fails silently, and so does its refresh, which nobody pulled.
    core->validatePreviousMessage(1);
    drainQueues();
    scheduler.runUntilIdle();
    EXPECT_EQ(api->kinds(2), (Strings { "updates", "before" }));
    EXPECT_EQ(api->last(Kind::before).integer("messageId"), 11);
    api->fail(api->last(Kind::before), NetworkError::somethingWasWrong());
    api->fail(api->last(Kind::updates), NetworkError::somethingWasWrong());
    EXPECT_EQ(view->alerts.size(), 1u);

    // A pulled refresh says why it failed.
    core->needRefreshMessages(FilterMessagesType::newest, true);
    const int stops = view->refreshStops;
    api->fail(api->last(Kind::updates), NetworkError::notConnected());
    ASSERT_EQ(view->alerts.size(), 2u);
    EXPECT_EQ(view->alerts.back(), NetworkError::notConnected().localizedText());
    EXPECT_EQ(view->refreshStops, stops + 1);
}

TEST_F(ThreadLoadingTest, TopicFollowsTheStore)
{
    open();
    EXPECT_EQ(model().topic->title, QStringLiteral("Topic"));
    storeTopic(topicRecord(QStringLiteral("Renamed")));
    deliverStore();
    EXPECT_EQ(model().topic->title, QStringLiteral("Renamed"));
    EXPECT_EQ(core->topic().title, QStringLiteral("Renamed"));
}

TEST_F(ThreadLoadingTest, LeavingTheThreadAnnouncesItOnceAndPendingWorkFindsNothing)
{
    int announced = 0;
    auto observer = center.observe(NotificationNames::needUpdateTopics(), [&](const Notification&) { ++announced; });
    openWith(messageRange(1, 30));
    storeMessages({ threadMessage(40, 100, 39) });
    deliverStore();
    core->validatePreviousMessage(30);
    core->needLoadMoreMessages(29);
    ThreadCall& page = api->last(Kind::after);
    std::weak_ptr<TopicDetailCore> weak = core;
    core.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(announced, 1);

    const std::size_t calls = api->calls.size();
    drainQueues();
    scheduler.advance(PaginationGate::shortPageBlock);
    api->answer(page, APIMessages {});
    EXPECT_EQ(api->calls.size(), calls);
    EXPECT_EQ(announced, 1);
}

} // namespace
