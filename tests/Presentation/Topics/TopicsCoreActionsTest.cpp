/*
 * Tests the topic action sheet in TopicsCore. Each test opens the sheet for a stored topic, picks
 * an action, answers the matching fake API request, and checks the store, the subscribed offset in
 * the cache and the events recorded by the view. A parameterised table runs subscribe,
 * unsubscribe, mute, unmute and report through four cases: success, refusal, a refresh that lands
 * while the sheet is open, and a refresh sent before the action but answered after it. Other tests
 * cover report's fixed reason, share and cancel, and choices for a topic other than the one whose
 * sheet is open.
 */
#include "Resources/Localizations.h"
#include "TopicsCoreFixture.h"

using namespace vimble;
using namespace vimble::test;
using ::testing::ElementsAre;

namespace {

class ActionsTest : public TopicsCoreTest {
protected:
    /// Topic 1 in both lists, topic 2 only in the all list.
    void SetUp() override
    {
        // Runs the full start-up over two stored topics, then take() drops the start-up events so
        // each test sees only its own.
        registered();
        stored({ original(1), original(2) });
        start();
        settle();
        view->take();
    }

    // No anchor widget is passed; the recording sheet ignores it.
    void openSheet(qint64 id) { core->moreInfoTopicDidTapped(id, nullptr); }

    /// The topic as the store held it before the test.
    static APITopic original(qint64 id)
    {
        // Only topic 1 is joined and muted, so unsubscribe and unmute act on 1, and subscribe,
        // mute and report act on 2.
        APITopic topic = topicRecord(id, 1, id == 1);
        topic.muted = id == 1;
        return topic;
    }
};

TEST_F(ActionsTest, SheetIsConfiguredFromTheTopicsFlagsInTheSegmentShown)
{
    // Three sheet requests, but only two are shown: once the subscribed segment is current, topic
    // 2 is not in that list, so its request is dropped.
    openSheet(1);
    openSheet(2);
    model().currentSegmentType = TopicType::subscribed;
    openSheet(2);
    ASSERT_EQ(sheet->shown.size(), 2u) << "topic 2 is not in the subscribed list";
    // Topic 1's model carries the two true flags that original() sets for id 1; topic 2's carries
    // none.
    EXPECT_EQ(sheet->shown[0], (TopicActionConfigureModel { 1, true, true, false }));
    EXPECT_EQ(sheet->shown[1], (TopicActionConfigureModel { 2, false, false, false }));
}

// One row of the action table. An empty request means no topics API call is checked, which is the
// report case because it goes through the reports API. answer completes the pending fake request
// with the given success flag. stored checks the stored topic's flag. offsetAfter is the expected
// subscribed offset, starting from 10.
struct ActionCase {
    const char* name;
    qint64 topic;
    TopicActionSheetType action;
    std::string request;
    std::function<void(FakeTopicsAPI&, FakeReportsAPI&, bool success)> answer;
    std::function<bool(const Topic&)> stored;
    std::optional<qint64> offsetAfter;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActionTableTest : public ActionsTest, public ::testing::WithParamInterface<ActionCase> { };

TEST_P(ActionTableTest, ConfirmedActionIsStoredWithTheRecordTheSheetWasOpenedFor)
{
    const ActionCase& c = GetParam();
    // Starting at 10 makes a one-topic move of the subscribed offset visible: 11 after subscribe,
    // 9 after unsubscribe, 10 for the rest.
    cache.setSubscribedTopicsOffset(10);
    openSheet(c.topic);
    core->didSelectAction(c.action, c.topic);
    // The fake's log ends with the request line the action sent, for example "join(2)".
    if (!c.request.empty())
        EXPECT_EQ(topicsAPI->log.back(), c.request);
    EXPECT_THAT(view->take(), ElementsAre("startSpinner"));

    // The user switches segments before the answer; the action still lands.
    model().currentSegmentType = TopicType::subscribed;
    c.answer(*topicsAPI, *reports, true);

    const auto events = view->take();
    ASSERT_FALSE(events.empty());
    // The spinner must stop first, whatever else the answer leads to.
    EXPECT_EQ(events[0], "stopSpinner");
    const auto topic = storedTopic(c.topic);
    ASSERT_TRUE(topic);
    EXPECT_TRUE(c.stored(*topic));
    EXPECT_EQ(cache.subscribedTopicsOffset(), c.offsetAfter);
}

TEST_P(ActionTableTest, ConfirmedActionKeepsWhatARefreshStoredWhileTheSheetWasOpen)
{
    const ActionCase& c = GetParam();
    openSheet(c.topic);
    // A newer version of the same topic is written to the store between opening the sheet and
    // choosing the action.
    APITopic refreshed = original(c.topic);
    refreshed.title = QStringLiteral("Renamed");
    refreshed.messagesCount = 42;
    refreshed.contentUpdatedAt = at(1'700'000'000'000);
    TopicsProvider().update(TopicUpdate { refreshed, refreshed.authorId }, storage);
    settle();

    core->didSelectAction(c.action, c.topic);
    c.answer(*topicsAPI, *reports, true);

    const auto topic = storedTopic(c.topic);
    ASSERT_TRUE(topic);
    // The action's flag must be applied to the refreshed record, so the title, count and content
    // time written by the refresh survive.
    EXPECT_TRUE(c.stored(*topic));
    EXPECT_EQ(topic->title, QStringLiteral("Renamed"));
    EXPECT_EQ(topic->messageCount, 42);
    EXPECT_EQ(topic->contentUpdatedAt, at(1'700'000'000'000));
}

TEST_P(ActionTableTest, RefusedActionAlertsAndStoresNothing)
{
    const ActionCase& c = GetParam();
    cache.setSubscribedTopicsOffset(10);
    // The stored topic is copied before the action so the whole record can be compared after the
    // refusal.
    const Topic before = *storedTopic(c.topic);
    openSheet(c.topic);
    core->didSelectAction(c.action, c.topic);
    view->take();

    // A false answer is a refusal by the service, not a network error.
    c.answer(*topicsAPI, *reports, false);

    EXPECT_THAT(view->take(),
                ElementsAre("stopSpinner",
                            "alert(" + localizedString(Localizations::General::vimbleErrorGeneral).toStdString() + ")"));
    // Neither the topic nor the subscribed offset may change.
    EXPECT_EQ(*storedTopic(c.topic), before);
    EXPECT_EQ(cache.subscribedTopicsOffset(), 10);
}

TEST_P(ActionTableTest, ARefreshSentBeforeTheActionDoesNotUndoIt)
{
    const ActionCase& c = GetParam();
    // The refresh asks for changes since 4000, and the stale answer below must leave that time
    // where it is.
    cache.setAllTopicsFetchTime(at(4000));
    core->needRefreshTopics();
    ASSERT_FALSE(topicsAPI->updates.empty());
    // The pending refresh request is copied so it can be answered after the action.
    const auto stale = topicsAPI->updates.back();
    openSheet(c.topic);
    core->didSelectAction(c.action, c.topic);
    c.answer(*topicsAPI, *reports, true);

    // Made before the action, answered after it; the other topic's change in it still counts.
    APITopic other = original(3 - c.topic);
    other.title = QStringLiteral("Renamed");
    // The stale answer still carries the acted topic as it was before the action; that record must
    // not undo the action.
    stale.succeed(APIUpdatedTopics { at(5000), { original(c.topic), other }, std::nullopt });
    EXPECT_TRUE(c.stored(*storedTopic(c.topic)));
    EXPECT_EQ(storedTopic(other.id)->title, QStringLiteral("Renamed"));
    EXPECT_EQ(cache.allTopicsFetchTime(), at(4000)) << "a later refresh still brings the topic's other changes";

    // A refresh sent after it brings the service's newer state.
    core->needRefreshTopics();
    APITopic renamed = original(c.topic);
    renamed.title = QStringLiteral("Renamed later");
    // A refresh sent after the action is applied in full and moves the fetch time to 6000.
    topicsAPI->updates.back().succeed(APIUpdatedTopics { at(6000), { renamed }, std::nullopt });
    EXPECT_EQ(storedTopic(c.topic)->title, QStringLiteral("Renamed later"));
    EXPECT_EQ(cache.allTopicsFetchTime(), at(6000));
}

// Each case is named after its name field in test output.
INSTANTIATE_TEST_SUITE_P(
    TopicsCore, ActionTableTest,
    ::testing::Values(
        ActionCase { "Subscribe", 2, TopicActionSheetType::subscribe, "join(2)",
                     [](FakeTopicsAPI& api, FakeReportsAPI&, bool ok) { api.joins.back().succeed({ 5, ok }); },
                     [](const Topic& t) { return t.joined; }, 11 },
        ActionCase { "Unsubscribe", 1, TopicActionSheetType::unsubscribe, "leave(1)",
                     [](FakeTopicsAPI& api, FakeReportsAPI&, bool ok) { api.leaves.back().succeed({ 4, ok }); },
                     [](const Topic& t) { return !t.joined; }, 9 },
        ActionCase { "Mute", 2, TopicActionSheetType::mute, "mute(2)",
                     [](FakeTopicsAPI& api, FakeReportsAPI&, bool ok) { api.mutes.back().succeed({ ok }); },
                     [](const Topic& t) { return t.muted; }, 10 },
        ActionCase { "Unmute", 1, TopicActionSheetType::unmute, "unmute(1)",
                     [](FakeTopicsAPI& api, FakeReportsAPI&, bool ok) { api.unmutes.back().succeed({ ok }); },
                     [](const Topic& t) { return !t.muted; }, 10 },
        ActionCase { "Report", 2, TopicActionSheetType::report, "",
                     [](FakeTopicsAPI&, FakeReportsAPI& api, bool ok) { api.reports.back().succeed({ ok }); },
                     [](const Topic& t) { return t.reported; }, 10 }),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, ReportSendsTheFixedReasonAndConfirms)
{
    openSheet(2);
    core->didSelectAction(TopicActionSheetType::report, 2);
    ASSERT_EQ(reports->reports.size(), 1u);
    // The report carries the topic id, the fixed reason "bad name" and an empty id list.
    EXPECT_EQ(reports->reports[0].request, (ReportTopicRequest { 2, QStringLiteral("bad name"), QList<qint64> {} }));
    view->take();
    reports->reports[0].succeed({ true });
    EXPECT_THAT(view->take(),
                ElementsAre("stopSpinner", "alert(" + localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess)
                                                          .toStdString()
                                               + ")"));
}

TEST_F(ActionsTest, FailedActionChangesNothing)
{
    openSheet(2);
    core->didSelectAction(TopicActionSheetType::subscribe, 2);
    // A network failure, unlike a refusal, also leaves the topic unjoined.
    topicsAPI->joins.at(0).fail(NetworkError::somethingWasWrong());
    EXPECT_FALSE(storedTopic(2)->joined);
}

TEST_F(ActionsTest, ShareOffersTheFixedTextAndCancelSendsNothing)
{
    openSheet(1);
    core->didSelectAction(TopicActionSheetType::share, 1);
    core->didSelectAction(TopicActionSheetType::cancel, 1);
    ASSERT_EQ(share->shared.size(), 1u);
    // Share offers the fixed text with no image or link.
    EXPECT_EQ(share->shared[0], (ShareActivityModel { QStringLiteral("Something..."), nullptr, std::nullopt }));
    // rfind with position 0 is a starts-with check: the only calls allowed are start-up update
    // requests.
    EXPECT_TRUE(topicsAPI->log.empty() || topicsAPI->log.back().rfind("update", 0) == 0);
    EXPECT_TRUE(view->take().empty()) << "no spinner for share or cancel";
}

TEST_F(ActionsTest, AChoiceForAnotherTopicThanTheOpenSheetsIsIgnored)
{
    openSheet(1);
    // The sheet is open for topic 1, so a subscribe choice for topic 2 sends no join.
    core->didSelectAction(TopicActionSheetType::subscribe, 2);
    EXPECT_TRUE(topicsAPI->joins.empty());
}

} // namespace
