/*
 * Tests how TopicsCore fills the all and subscribed lists from paged requests, refreshes and the
 * store's list streams. startEmpty() leaves both first-page requests pending: the all page is sent
 * at start and the subscribed one 1.5 s later on the virtual clock. Tests answer the fake's
 * recorded requests by index, then check the request fields, each list's offset and fetch time in
 * the cache, the pagination lock and pause, view events and the view model's rows. Other tests
 * cover failed pages, refreshes and store streams, answers that arrive after the core is gone, and
 * throttling of store values.
 */
#include "Platform/Reactive/Subjects.h"
#include "Presentation/Topics/TopicsComposer.h"
#include "TopicsCoreFixture.h"

#include <mutex>

using namespace vimble;
using namespace vimble::test;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

class LoadingTest : public TopicsCoreTest {
protected:
    /// Registered, with an empty store: the all list's first page is out, the subscribed one
    /// follows 1.5 s later.
    void startEmpty()
    {
        registered();
        start();
        settle();
        // Moves the clock past the 1.5 s delay so the subscribed list's first page is also sent.
        scheduler.advance(1500ms);
        view->take();
    }

    /// Topics `first` to `last`, newer with each id.
    static QList<APITopic> topicsFrom(qint64 first, qint64 last)
    {
        // Ids run upward, so with topicRecord's times the last topic is the newest.
        QList<APITopic> topics;
        for (qint64 id = first; id <= last; ++id)
            topics.append(topicRecord(id));
        return topics;
    }
};

TEST_F(LoadingTest, EachListPagesFromWhereItsOwnAnswersEnded)
{
    startEmpty();
    ASSERT_EQ(topicsAPI->pages.size(), 2u);
    const GetTopicsRequest& firstAll = topicsAPI->pages[0].request;
    // The all list's first page asks from offset 0, with authors, no time and no joined filter.
    EXPECT_EQ(firstAll.limit, 10);
    EXPECT_EQ(firstAll.offset, 0);
    EXPECT_EQ(firstAll.authors, true);
    EXPECT_EQ(firstAll.time, std::nullopt);
    EXPECT_EQ(firstAll.joined, std::nullopt);
    const GetTopicsRequest& firstSub = topicsAPI->pages[1].request;
    EXPECT_EQ(firstSub.limit, 10);
    // The subscribed first page has no offset and filters on joined.
    EXPECT_EQ(firstSub.offset, std::nullopt);
    EXPECT_EQ(firstSub.time, std::nullopt);
    EXPECT_EQ(firstSub.joined, true);
    EXPECT_EQ(firstSub.authors, true);

    topicsAPI->pages[0].succeed(pageOf(100, 10, false, 1000));
    // 10 unjoined topics fetched at 1000 for the all list, and 3 joined topics fetched at 2000 for
    // the subscribed list.
    topicsAPI->pages[1].succeed(pageOf(200, 3, true, 2000));
    settle();
    // 10 + 3 = 13, because the all predicate also matches joined topics.
    EXPECT_EQ(model().allTopicsCellModels->size(), 13) << "the all list shows the subscribed topics too";
    EXPECT_EQ(model().subTopicsCellModels->size(), 3);
    EXPECT_EQ(cache.allTopicsFetchTime(), at(1000));
    EXPECT_EQ(cache.subscribedTopicsFetchTime(), at(2000));

    core->needLoadMoreTopics(TopicType::all);
    // Ten seconds pass before the subscribed trigger, so the earlier short answer's pause has
    // ended.
    scheduler.advance(10s);
    core->needLoadMoreTopics(TopicType::subscribed);
    ASSERT_EQ(topicsAPI->pages.size(), 4u);
    // Offsets count only topics that came in that list's own answers: 10 for all and 3 for
    // subscribed.
    EXPECT_EQ(topicsAPI->pages[2].request.offset, 10) << "13 topics are shown, but only 10 came from this list";
    EXPECT_EQ(topicsAPI->pages[2].request.time, at(1000));
    EXPECT_EQ(topicsAPI->pages[3].request.offset, 3);
    EXPECT_EQ(topicsAPI->pages[3].request.time, at(2000));
}

TEST_F(LoadingTest, AListRecordedInAnEarlierShowingGrowsAsItsPagesLand)
{
    registered();
    stored(topicsFrom(11, 20));
    // An offset of 10 recorded earlier, together with the 10 stored topics, stands for a list that
    // was already paged once.
    cache.setAllTopicsOffset(10);
    // The stream uses the composer's own fetch request, which has no limit, so rows can grow past
    // the first ten.
    allStream = TopicsListStream::of(CDPublisher<Topic>(TopicsComposer::fetchRequest(TopicType::all), storage.moc()));
    start();
    settle();
    ASSERT_EQ(model().allTopicsCellModels->size(), 10);

    core->needLoadMoreTopics(TopicType::all);
    ASSERT_EQ(topicsAPI->pages.size(), 1u);
    EXPECT_EQ(topicsAPI->pages[0].request.offset, 10);
    topicsAPI->pages[0].succeed(pageOf(1, 10));
    settle();

    EXPECT_EQ(model().allTopicsCellModels->size(), 20);
    // The page holds ids 1 to 10, older than the stored ids 11 to 20, so with newest first id 1
    // ends up last.
    EXPECT_EQ(model().allTopicsCellModels->last().id, 1) << "the older page shows below";
}

struct StoredOffsetCase {
    TopicType type;
    qint64 storedOffset;
};

void PrintTo(const StoredOffsetCase& c, std::ostream* os)
{
    *os << FakeTopicsView::name(c.type) << " from " << c.storedOffset;
}

class StoredOffsetTest : public LoadingTest, public ::testing::WithParamInterface<StoredOffsetCase> {
protected:
    // Reads the cache offset that belongs to the given list.
    std::optional<qint64> offset(TopicType type) const
    {
        return type == TopicType::all ? cache.allTopicsOffset() : cache.subscribedTopicsOffset();
    }
};

TEST_P(StoredOffsetTest, PagesMoveTheListOnFromWhereTheyWereAskedFrom)
{
    const StoredOffsetCase& c = GetParam();
    const bool joined = c.type == TopicType::subscribed;
    registered();
    stored({ topicRecord(1, 1, joined) });
    if (c.type == TopicType::all)
        cache.setAllTopicsOffset(c.storedOffset);
    else
        cache.setSubscribedTopicsOffset(c.storedOffset);
    start();
    settle();

    // One paging round: how many topics the answer holds, the offset expected after it, and how
    // long to wait before the next trigger.
    struct Step {
        int topics;
        qint64 offsetAfter;
        Scheduler::Duration untilNextPage;
    };
    // For the all case from 20: asking at 20 and getting 10 gives 30 and a 500 ms lock; asking at
    // 30 and getting 4 gives 34 and a 10 s pause; asking at 34 and getting 0 leaves 34.
    const std::vector<Step> steps {
        { 10, c.storedOffset + 10, 500ms },
        { 4, c.storedOffset + 14, 10s },
        { 0, c.storedOffset + 14, 10s },
    };
    qint64 askedFrom = c.storedOffset;
    qint64 firstId = 100;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        core->needLoadMoreTopics(c.type);
        // Each trigger sends exactly one new request.
        ASSERT_EQ(topicsAPI->pages.size(), i + 1);
        EXPECT_EQ(topicsAPI->pages[i].request.offset, askedFrom);
        // Answers carry fresh ids each round, so every topic in them is new to the store.
        topicsAPI->pages[i].succeed(pageOf(firstId, steps[i].topics, joined));
        EXPECT_EQ(offset(c.type), steps[i].offsetAfter);
        scheduler.advance(steps[i].untilNextPage);
        askedFrom = steps[i].offsetAfter;
        firstId += steps[i].topics;
    }
    // Paging one list must not set the other list's offset.
    EXPECT_EQ(offset(c.type == TopicType::all ? TopicType::subscribed : TopicType::all), std::nullopt)
        << "the other list's pages are its own";
}

INSTANTIATE_TEST_SUITE_P(TopicsCore, StoredOffsetTest,
                         ::testing::Values(StoredOffsetCase { TopicType::all, 20 },
                                           StoredOffsetCase { TopicType::subscribed, 7 }));

TEST_F(LoadingTest, APageWithItsAuthorsReachesReadersWhole)
{
    startEmpty();
    // The sinks may run on store threads, so the recorded counts are guarded by a lock.
    std::mutex mutex;
    std::vector<qsizetype> topicCounts;
    std::vector<qsizetype> userCounts;
    Cancellable topicsSeen = listQuery(Topic::Predicate::notDeleted()).publisher().sink([&](const QList<Topic>& topics) {
        std::lock_guard lock(mutex);
        topicCounts.push_back(topics.size());
    });
    Cancellable usersSeen = CDPublisher<User>(User::fetchRequest(), storage.moc()).publisher().sink([&](const QList<User>& users) {
        std::lock_guard lock(mutex);
        userCounts.push_back(users.size());
    });
    // Lets both readers get their first values before the page is answered.
    settleStore();

    APITopics page = pageOf(100, 10, false, 1000);
    // Three new authors on top of user 1 from registered(), so the users reader can see 1 and then
    // 4.
    page.authors = QList<APIUser> { userRecord(7), userRecord(8), userRecord(9) };
    topicsAPI->pages[0].succeed(page);
    settleStore();
    std::lock_guard lock(mutex);
    // Counts of 0 or 10 only prove the ten topics appear in one write, never a few at a time.
    EXPECT_THAT(topicCounts, Each(AnyOf(0, 10))) << "no reader sees part of a page";
    EXPECT_EQ(topicCounts.back(), 10);
    EXPECT_THAT(userCounts, Each(AnyOf(0, 1, 4)));
    EXPECT_EQ(userCounts.back(), 4);
}

TEST_F(LoadingTest, FullPagesKeepPagingOpenAndShortOnesPauseIt)
{
    startEmpty();
    // Clears the record so request indexes count from this test's triggers.
    topicsAPI->pages.clear();
    core->needLoadMoreTopics(TopicType::all);
    // A second trigger while the first page is pending sends nothing.
    core->needLoadMoreTopics(TopicType::all);
    ASSERT_EQ(topicsAPI->pages.size(), 1u) << "one page of a list at a time";

    // 9 topics is below the page size of 10, so the answer is short and pauses paging for 10 s;
    // 9999 ms is still inside the pause.
    topicsAPI->pages[0].succeed(pageOf(1, 9));
    scheduler.advance(9999ms);
    core->needLoadMoreTopics(TopicType::all);
    EXPECT_EQ(topicsAPI->pages.size(), 1u) << "a short page pauses paging";
    scheduler.advance(1ms);
    core->needLoadMoreTopics(TopicType::all);
    ASSERT_EQ(topicsAPI->pages.size(), 2u);

    // A full page of 10 locks paging for only 500 ms.
    topicsAPI->pages[1].succeed(pageOf(10, 10));
    scheduler.advance(499ms);
    core->needLoadMoreTopics(TopicType::all);
    EXPECT_EQ(topicsAPI->pages.size(), 2u) << "paging unlocks half a second after the page";
    scheduler.advance(1ms);
    core->needLoadMoreTopics(TopicType::all);
    EXPECT_EQ(topicsAPI->pages.size(), 3u) << "a full page keeps paging open";
}

TEST_F(LoadingTest, PagingThatReopensWithAListsNewLastRowInViewAsksForItsNextPage)
{
    startEmpty();
    topicsAPI->pages.clear();
    // -1 stands for a request without an offset.
    const auto offset = [&](std::size_t page) { return topicsAPI->pages.at(page).request.offset.value_or(-1); };
    // The person sits at the end of the list the whole time.
    view->lastRowInView = { TopicType::all };
    core->needLoadMoreTopics(TopicType::all);

    // The page's rows arrive with the last row in view, and nothing asks again until paging opens.
    topicsAPI->pages[0].succeed(pageOf(1, 10));
    settle();
    // Once paging opens after the full first page, the last row being in view sends the next page
    // at offset 10 with no new trigger.
    ASSERT_EQ(topicsAPI->pages.size(), 2u);
    EXPECT_EQ(offset(1), 10);

    // A page that left the list as long as it was is not asked for again on its own.
    topicsAPI->pages[1].succeed(pageOf(1, 10));
    settle();
    EXPECT_EQ(topicsAPI->pages.size(), 2u);

    // Nor is one whose last row is out of view when paging opens.
    view->lastRowInView.clear();
    core->needLoadMoreTopics(TopicType::all);
    topicsAPI->pages[2].succeed(pageOf(11, 10));
    settle();
    EXPECT_EQ(topicsAPI->pages.size(), 3u);

    // A short page's rows wait for the end of its pause (once the earlier pages' pauses are over).
    scheduler.advance(10s);
    view->lastRowInView = { TopicType::all };
    core->needLoadMoreTopics(TopicType::all);
    // 4 topics is a short page: the follow-up request waits until that page's pause ends, and
    // comes no earlier.
    topicsAPI->pages[3].succeed(pageOf(21, 4));
    settle();
    scheduler.advance(8999ms);
    EXPECT_EQ(topicsAPI->pages.size(), 4u);
    scheduler.advance(1ms);
    ASSERT_EQ(topicsAPI->pages.size(), 5u);
    // The automatic request is for the all list, which is in view, so it does not filter on
    // joined.
    EXPECT_NE(topicsAPI->pages[4].request.joined, std::optional<bool>(true)) << "the list in view, not the other one";
}

TEST_F(LoadingTest, TwoPagesAskedFromOneOffsetMoveItOnce)
{
    registered();
    start();
    topicsAPI->pages.at(0).succeed(pageOf(1, 10, true));
    // At 900 ms the subscribed start-up page is still waiting for its 1.5 s delay, so a trigger
    // sends its own page from the same offset.
    scheduler.advance(900ms);
    core->needLoadMoreTopics(TopicType::subscribed);
    scheduler.advance(600ms);
    ASSERT_EQ(topicsAPI->pages.size(), 3u) << "the trigger's page and the delayed start-up page";
    EXPECT_EQ(topicsAPI->pages[1].request.offset, topicsAPI->pages[2].request.offset);

    topicsAPI->pages[1].succeed(pageOf(1, 10, true));
    topicsAPI->pages[2].succeed(pageOf(1, 10, true));

    // Both answers were asked from the same offset, so the offset moves by 10 once, not 20.
    EXPECT_EQ(cache.subscribedTopicsOffset(), 10);
}

TEST_F(LoadingTest, SubscribedPageCountsOnlyJoinedTopics)
{
    startEmpty();
    // Two of the ten topics are not joined, so the subscribed list counts only 8 and treats the
    // page as short.
    APITopics page = pageOf(1, 10, true);
    (*page.chats)[3].joined = false;
    (*page.chats)[7].joined = false;
    topicsAPI->pages[1].succeed(page);
    EXPECT_FALSE(core->pagination(TopicType::subscribed).needLoadMore);
    topicsAPI->pages[0].succeed(pageOf(20, 10));
    // The same size on the all list counts as a full page because every topic counts there.
    EXPECT_TRUE(core->pagination(TopicType::all).needLoadMore);
}

TEST_F(LoadingTest, AListIsEmptyOnlyWhenTheStoreSaysSo)
{
    startEmpty();
    topicsAPI->pages[0].succeed(pageOf(1, 2));
    // An empty answer for the subscribed list shows its empty stub, while the all list, which has
    // 2 stored topics, hides its stub.
    topicsAPI->pages[1].succeed(pageOf(1, 0));
    settle();
    const auto events = view->take();
    EXPECT_THAT(events, Contains("hideStub(all)"));
    EXPECT_THAT(events, Not(Contains("stub(all,noAllTopics)")));
    EXPECT_THAT(events, Contains("stub(subscribed,noSubTopics)")) << "an empty answer still shows the empty list";
    // Empty answers still count as a successful load.
    EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::success);
}

TEST_F(LoadingTest, FailedPageOverAnEmptyListShowsWhyAndReleasesPaging)
{
    startEmpty();
    EXPECT_TRUE(model().showsSpinner(TopicType::all));
    topicsAPI->pages.clear();
    core->needLoadMoreTopics(TopicType::subscribed);
    topicsAPI->pages.at(0).fail(NetworkError::notConnected());
    // The failure releases the lock at once, so the next trigger can retry without waiting.
    scheduler.runUntilIdle();
    EXPECT_FALSE(core->pagination(TopicType::subscribed).isLoading) << "the next trigger may try at once";
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner"));

    scheduler.advance(500ms);
    // The error stub comes only 500 ms after the failure.
    EXPECT_THAT(view->take(), ElementsAre("stub(subscribed,noConnection)"));
    EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::error);
    EXPECT_FALSE(model().showsSpinner(TopicType::all));
}

TEST_F(LoadingTest, FailedLoadOverFilledListsEndsLoadingQuietly)
{
    registered();
    // Both lists already have stored rows when the start-up refresh fails.
    stored({ topicRecord(1, 1, true), topicRecord(2, 1, false) });
    start();
    settle();
    ASSERT_EQ(model().state.value(), TopicsViewModel::ViewState::loading);
    view->take();

    topicsAPI->updates.at(0).fail(NetworkError::somethingWasWrong());
    scheduler.advance(500ms);

    EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::error);
    const auto events = view->take();
    // With rows to show, the error state shows no stub and only ends the refresh indicator.
    EXPECT_THAT(events, Not(Contains("stub(all,somethingWasWrong)")));
    EXPECT_THAT(events, Contains("stopRefreshing"));
}

TEST_F(LoadingTest, RefreshAsksOnlyTheSegmentShownForItsChanges)
{
    registered();
    stored({ topicRecord(1, 1, true) });
    // The stored fetch time 5000 becomes the time the refresh asks from.
    cache.setSubscribedTopicsFetchTime(at(5000));
    start();
    settle();
    topicsAPI->updates.clear();
    view->take();
    const PaginationModel before = core->pagination(TopicType::subscribed);

    model().currentSegmentType = TopicType::subscribed;
    core->needRefreshTopics();

    ASSERT_EQ(topicsAPI->updates.size(), 1u);
    const GetUpdateTopicsRequest& request = topicsAPI->updates[0].request;
    EXPECT_EQ(request.joined, true);
    EXPECT_EQ(request.authors, true);
    // A refresh has no limit and asks for all changes since the time.
    EXPECT_EQ(request.limit, std::nullopt);
    EXPECT_EQ(request.time, at(5000));

    APIUpdatedTopics update;
    update.fetchTime = at(6000);
    update.updates = { topicRecord(2, 1, true) };
    update.authors = QList<APIUser> { userRecord(1) };
    topicsAPI->updates[0].succeed(update);
    settle();

    EXPECT_THAT(view->take(), Contains("stopRefreshing"));
    EXPECT_EQ(cache.subscribedTopicsFetchTime(), at(6000));
    EXPECT_EQ(model().subTopicsCellModels->size(), 2);
    // A refresh leaves pagination and the page offset untouched.
    EXPECT_EQ(core->pagination(TopicType::subscribed), before);
    EXPECT_EQ(cache.subscribedTopicsOffset(), std::nullopt) << "changes are no page";
}

TEST_F(LoadingTest, FailedRefreshAlertsAndStopsTheIndicator)
{
    registered();
    stored({ topicRecord(1) });
    start();
    settle();
    topicsAPI->updates.clear();
    view->take();

    core->needRefreshTopics();
    topicsAPI->updates.at(0).fail(NetworkError::notConnected());
    const auto events = view->take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "stopSpinner");
    // rfind at position 0 is a starts-with check, since the alert text depends on the error.
    EXPECT_EQ(events[1].rfind("alert(", 0), 0u);
    EXPECT_EQ(events[2], "stopRefreshing");
}

TEST_F(LoadingTest, AnswersLandInTheStoreAfterTheScreenHasGone)
{
    startEmpty();
    // The pending request is copied before the core is released so it can still be answered.
    auto page = topicsAPI->pages.at(0);
    core.reset();

    page.succeed(pageOf(1, 4, false, 7000));

    EXPECT_TRUE(storedTopic(4).has_value());
    // The page's author is written before its topics, so the stored topic links to user 1.
    EXPECT_EQ(storedTopic(4)->topicHolder->id, 1) << "the author was stored before its topics";
    EXPECT_EQ(cache.allTopicsFetchTime(), at(7000));
    // Four topics from offset 0 set the all offset to 4 even though the core is gone.
    EXPECT_EQ(cache.allTopicsOffset(), 4);
}

TEST_F(LoadingTest, AFailedStoreStreamShowsAnErrorAndKeepsTheOffset)
{
    PassthroughSubject<QList<Topic>> failing;
    // A subject the test drives by hand replaces the store query for the all list.
    allStream = TopicsListStream { failing.publisher(), {} };
    registered();
    cache.setAllTopicsOffset(20);
    stored({ topicRecord(1) });
    start();
    failing.send(QList<Topic> { Topic {} });
    settle();
    ASSERT_EQ(model().allTopicsCellModels->size(), 1);
    view->take();

    // The stream ends with an error: the rows are cleared and the error stub is shown.
    failing.send(Completion { StreamError { QStringLiteral("disk I/O error") } });
    scheduler.runUntilIdle();

    EXPECT_THAT(view->take(), ElementsAre("stub(all,somethingWasWrong)"));
    EXPECT_TRUE(model().allTopicsCellModels->isEmpty());
    // The offset recorded earlier survives a store failure.
    EXPECT_EQ(cache.allTopicsOffset(), 20);
}

TEST_F(LoadingTest, ListValuesAreThrottledAndBecomeRows)
{
    registered();
    stored(topicsFrom(1, 23));
    start();
    settle();
    EXPECT_EQ(model().allTopicsCellModels->size(), 23);
    EXPECT_EQ(model().allTopicsCellModels->first().id, 23) << "newest first";
    // Rows read from the store set no page offset.
    EXPECT_EQ(cache.allTopicsOffset(), std::nullopt) << "what the store shows is no page of the list";

    // A burst of writes reaches the rows as one value.
    int deliveries = 0;
    auto counting = model().allTopicsCellModels.publisher().sink([&](const auto&) { ++deliveries; });
    // Reset after subscribing, because the sink may get the current value as soon as it is
    // attached.
    deliveries = 0;
    for (int id = 30; id < 40; ++id)
        TopicsProvider().update(TopicUpdate { topicRecord(id), 1 }, storage);
    settle();
    EXPECT_EQ(model().allTopicsCellModels->size(), 33);
    // Ten separate writes must reach the rows in at most two values, not ten.
    EXPECT_LE(deliveries, 2);
}

} // namespace
