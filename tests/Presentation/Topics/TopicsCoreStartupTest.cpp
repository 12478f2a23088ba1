/*
 * Tests how the topics screen's core decides the session at start and which first loads it sends.
 * Each test prepares the fixture's fakes (token and identity storage, cache, store, scripted
 * keychain, registration and topics APIs, manual scheduler), then calls start() and drives the
 * fakes by answering or failing recorded requests and advancing time. The assertions read the
 * topics API's request log, the view's event list and the view model's states. The cases cover a
 * first start, a kept or missing account holder, an earlier member whose user id the keychain
 * lost, a locked or refusing keychain, and late answers to a released or replaced core.
 */
#include "Common/AppConstants.h"
#include "Common/FoundationExtensions.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Platform/Ui/NavigationItem.h"
#include "Presentation/Navigation/CustomBarButtonItem.h"
#include "Resources/Localizations.h"
#include "TopicsCoreFixture.h"
#include "support/ThreadTestSupport.h"

#include <atomic>
#include <future>
#include <mutex>

using namespace vimble;
using namespace vimble::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// One row of the start-up table: what is on the device before start(), and what start() must lead
// to. requestsAtOnce is the request log right after start, or right after the registration is
// answered when one is expected; requestsAfterDelay is what joins it 1500 ms later.
struct StartCase {
    const char* name;
    bool holder;
    bool uid;
    bool filledStore;
    bool tokensRemoved;
    UserState userState;
    bool registers;
    std::vector<std::string> requestsAtOnce;
    std::vector<std::string> requestsAfterDelay;
};

// gtest prints a parameter with this, so a failing row shows only its name.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartUpTest : public TopicsCoreTest, public ::testing::WithParamInterface<StartCase> { };

// All three tokens are saved first so that tokensRemoved can tell whether start dropped the stored
// session.
TEST_P(StartUpTest, DecidesTheSessionAndTheFirstLoads)
{
    const StartCase& c = GetParam();
    tokens.save(TokenModel { QStringLiteral("a") }, Token::access);
    tokens.save(TokenModel { QStringLiteral("r") }, Token::refresh);
    tokens.save(TokenModel { QStringLiteral("p") }, Token::push);
    if (c.holder)
        cache.setAccountHolderId(kHolderId);
    if (c.uid)
        identity.save(UserDeviceModel { QStringLiteral("uid-1") }, UserDeviceData::uid);
    if (c.filledStore)
        stored({ topicRecord(1) });

    start();

    // True only when all three tokens are gone; a single token left counts as kept.
    EXPECT_EQ(!tokens.load(Token::access) && !tokens.load(Token::refresh) && !tokens.load(Token::push),
              c.tokensRemoved);
    EXPECT_EQ(model().userState.value(), c.userState);
    // An ASSERT rather than an EXPECT, so the index 0 below is only read when the registration
    // count matches.
    ASSERT_EQ(auth->registrations.size(), c.registers ? 1u : 0u);
    if (c.registers) {
        // The request carries device id "DEVICE-1", and the same id is already saved in the
        // identity store before the registration is answered.
        EXPECT_EQ(auth->registrations[0].request.deviceId, QStringLiteral("DEVICE-1"));
        EXPECT_EQ(auth->registrations[0].request.platform, AppConstants::operationSystem());
        EXPECT_EQ(identity.load(UserDeviceData::deviceId), UserDeviceModel { QStringLiteral("DEVICE-1") });
        // While the registration is unanswered, the screen stays in its loading state.
        EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::loading);
        auth->registrations[0].succeed(APIAccountHolder {});
        EXPECT_EQ(model().userState.value(), UserState::received);
    }
    // Timing boundary: at 1499 ms the log is unchanged, and the delayed requests appear at exactly
    // 1500 ms. For "RegisteredWithEmptyStore" the log reads ["page(all)"] and then ["page(all)",
    // "page(subscribed)"].
    EXPECT_EQ(topicsAPI->log, c.requestsAtOnce);
    scheduler.advance(1499ms);
    EXPECT_EQ(topicsAPI->log, c.requestsAtOnce);
    scheduler.advance(1ms);
    std::vector<std::string> all = c.requestsAtOnce;
    all.insert(all.end(), c.requestsAfterDelay.begin(), c.requestsAfterDelay.end());
    EXPECT_EQ(topicsAPI->log, all);
}

// In this table, no stored uid means the tokens are dropped and the device registers. A uid
// without a holder id drops the tokens without registering. An empty store pages "all" at once and
// "subscribed" after the delay. A filled store asks for updates of both lists at once. Each row's
// name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    TopicsCore, StartUpTest,
    ::testing::Values(
        StartCase { "FirstStart", false, false, false, true, UserState::notReceived, true,
                    { "page(all)", "page(subscribed)" }, {} },
        StartCase { "HolderMissingButUidStored", false, true, false, true, UserState::notReceived, false,
                    { "page(all)" }, { "page(subscribed)" } },
        StartCase { "RegisteredWithEmptyStore", true, true, false, false, UserState::received, false,
                    { "page(all)" }, { "page(subscribed)" } },
        StartCase { "RegisteredWithFilledStore", true, true, true, false, UserState::received, false,
                    { "update(all)", "update(subscribed)" }, {} }),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// With a uid but no holder id the user counts as not received, and the first successful page
// switches it to received.
TEST_F(TopicsCoreTest, FirstResultsMarkTheUserRegistered)
{
    identity.save(UserDeviceModel { QStringLiteral("uid-1") }, UserDeviceData::uid);
    start();
    ASSERT_EQ(model().userState.value(), UserState::notReceived);
    topicsAPI->pages[0].succeed(pageOf(1, 3));
    EXPECT_EQ(model().userState.value(), UserState::received);
}

// Cached offsets of 40 and 12 are ignored when the store is empty. The first "all" page asks from
// offset 0, and the delayed subscribed page carries no offset.
TEST_F(TopicsCoreTest, StaleOffsetsOfAnEmptyStoreAreForgotten)
{
    registered();
    cache.setAllTopicsOffset(40);
    cache.setSubscribedTopicsOffset(12);
    start();
    ASSERT_EQ(topicsAPI->pages.size(), 1u);
    EXPECT_EQ(topicsAPI->pages[0].request.offset, 0) << "an empty store starts from the first topic";
    scheduler.advance(1500ms);
    ASSERT_EQ(topicsAPI->pages.size(), 2u);
    EXPECT_EQ(topicsAPI->pages[1].request.offset, std::nullopt);
}

// Rows and requests must wait for the store, but loading the view must not block the test thread
// on it.
TEST_F(TopicsCoreTest, StartUpShowsTheStoredRowsWithoutWaitingForTheStore)
{
    registered();
    stored({ topicRecord(1), topicRecord(2) });
    // The store is busy while the screen loads.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic_bool timedOut = false;
    // This job holds the store context until release is set. timedOut becomes true only if 10 s
    // pass first, which happens when viewDidLoad blocks the test thread waiting for the store.
    storage.moc()->perform([released, &timedOut](StoreContext&) {
        timedOut = released.wait_for(10s) == std::future_status::timeout;
    });
    start(false);
    core->viewDidLoad();
    scheduler.runUntilIdle();
    // Even with the scheduler idle, nothing is sent while the store job is held, because the empty
    // or filled decision needs the store's count.
    EXPECT_TRUE(topicsAPI->log.empty()) << "nothing is decided before the store has counted";

    release.set_value();
    storeAnswers();
    EXPECT_FALSE(timedOut) << "loading the view waited for the store";
    EXPECT_EQ(model().allTopicsCellModels->size(), 2) << "the rows come with the store's first list, unthrottled";
    EXPECT_EQ(topicsAPI->log, (std::vector<std::string> { "update(all)", "update(subscribed)" }));
}

// A store holding only a deleted topic shows no rows, yet it still takes the update path of a
// filled store.
TEST_F(TopicsCoreTest, AStoreOfDeletedTopicsIsNoEmptyStore)
{
    registered();
    APITopic deleted = topicRecord(1);
    deleted.deleted = true;
    stored({ deleted });
    start();
    EXPECT_TRUE(model().allTopicsCellModels->isEmpty());
    EXPECT_EQ(topicsAPI->log, (std::vector<std::string> { "update(all)", "update(subscribed)" }));
}

// The right button follows userState, but opening a profile also needs a holder id in the cache.
// The first trigger opens nothing, and the second opens kHolderId and pushes once.
TEST_F(TopicsCoreTest, BarShowsTitleCloseAndAProfileButtonThatFollowsRegistration)
{
    start();
    NavigationItem& item = screen->navigationItem();
    EXPECT_EQ(item.title(), localizedString(Localizations::Topics::vimbleMainTitle));
    ASSERT_TRUE(item.leftBarButtonItem());
    ASSERT_TRUE(item.rightBarButtonItem());
    EXPECT_FALSE(item.rightBarButtonItem()->isEnabled()) << "not registered yet";

    auth->registrations[0].succeed(APIAccountHolder {});
    EXPECT_TRUE(item.rightBarButtonItem()->isEnabled());

    item.leftBarButtonItem()->trigger();
    EXPECT_EQ(closes, 1);

    // No account holder recorded yet: the profile cannot open.
    item.rightBarButtonItem()->trigger();
    EXPECT_TRUE(openedProfiles.empty());
    cache.setAccountHolderId(kHolderId);
    item.rightBarButtonItem()->trigger();
    EXPECT_THAT(openedProfiles, ElementsAre(kHolderId));
    EXPECT_EQ(container->pushed.size(), 1u);
}

// The container sets a right settings button on another controller; a later userState change must
// disable only this screen's profile button.
TEST_F(TopicsCoreTest, ProfileButtonOfThisScreenChangesWhileAnotherIsOnTop)
{
    registered();
    start();
    auto pushed = std::make_shared<ViewController>();
    container->setupNavigationItem(BarButtonItem::settings({}), BarButtonSide::right(), *pushed);

    model().userState = UserState::notReceived;

    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(pushed->navigationItem().rightBarButtonItem()->isEnabled());
}

// Each registration failure ends in the error state and puts the matching stub on both lists, in
// the order shown, whether or not topics were left in the store.
TEST_F(TopicsCoreTest, FailedRegistrationShowsWhyOnEveryEmptyList)
{
    struct Case {
        NetworkError error;
        std::string stub;
        /// Topics an earlier member left in the store: a new member starts without them.
        bool earlierTopics;
    };
    for (const Case& c : { Case { NetworkError::notConnected(), "noConnection", false },
                           Case { NetworkError::somethingWasWrong(), "somethingWasWrong", false },
                           Case { NetworkError::notConnected(), "noConnection", true } }) {
        SCOPED_TRACE(c.stub + (c.earlierTopics ? " over an earlier member's topics" : ""));
        // The uid and the recorded registrations are reset each round so that start() registers
        // again and at(0) is this round's registration.
        identity.remove(UserDeviceModel {}, UserDeviceData::uid);
        auth->registrations.clear();
        if (c.earlierTopics)
            stored({ topicRecord(1, 1, true) });
        start();
        settle();
        // Cleared after settle(), so take() returns only the events the failure causes.
        view->events.clear();
        auth->registrations.at(0).fail(c.error);
        EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::error);
        EXPECT_FALSE(model().showsSpinner(TopicType::all));
        EXPECT_THAT(view->take(), ElementsAre("stopSpinner", "stub(all," + c.stub + ")",
                                              "stub(subscribed," + c.stub + ")"));
        EXPECT_EQ(model().userState.value(), UserState::notReceived);
    }
}

// After a failed registration, a refresh registers again instead of sending updates, and paging
// during that registration neither registers nor pages. Its success then pages both lists at once.
TEST_F(TopicsCoreTest, PagingOrRefreshWhileUnregisteredStartsOverInsteadOfLoading)
{
    start();
    auth->registrations.at(0).fail(NetworkError::notConnected());
    view->take();

    core->needRefreshTopics();
    storeAnswers();
    EXPECT_THAT(view->take(), ElementsAre("stopRefreshing"));
    EXPECT_EQ(auth->registrations.size(), 2u) << "the refresh registers again";
    EXPECT_TRUE(topicsAPI->updates.empty()) << "no update goes out without a session";

    // While that registration runs, another trigger does not open a second account.
    core->needLoadMoreTopics(TopicType::all);
    storeAnswers();
    EXPECT_EQ(auth->registrations.size(), 2u);
    EXPECT_TRUE(topicsAPI->pages.empty());

    auth->registrations[1].succeed(APIAccountHolder {});
    EXPECT_EQ(topicsAPI->log, (std::vector<std::string> { "page(all)", "page(subscribed)" }));
}

// The needUpdateTopics notification asks for updates of both lists, and the only view event it
// causes is a layout update.
TEST_F(TopicsCoreTest, UpdateNotificationRefreshesBothListsThenTheLayout)
{
    registered();
    stored({ topicRecord(1) });
    start();
    settle();
    topicsAPI->log.clear();
    view->take();

    notifications.post(NotificationNames::needUpdateTopics());
    scheduler.runUntilIdle();

    EXPECT_EQ(topicsAPI->log, (std::vector<std::string> { "update(all)", "update(subscribed)" }));
    EXPECT_THAT(view->take(), ElementsAre("updateTableViewsLayout"));
}

// Both rows use 1 as their second argument, and only topic 2 is passed true. The first row in
// "all" and the first row in "subscribed" both open topic 2, giving [2, 2]. Index 1 in the
// subscribed list and index -1 open nothing.
TEST_F(TopicsCoreTest, RowsOpenTheirThreadInTheSegmentShown)
{
    registered();
    stored({ topicRecord(1, 1, false), topicRecord(2, 1, true) });
    start();
    settle();
    ASSERT_EQ(model().allTopicsCellModels->size(), 2);

    core->topicDetailDidTapped(0);
    model().currentSegmentType = TopicType::subscribed;
    core->topicDetailDidTapped(0);
    core->topicDetailDidTapped(1);
    core->topicDetailDidTapped(-1);

    EXPECT_THAT(openedTopics, ElementsAre(2, 2)) << "newest first in both lists; rows past the end open nothing";
    EXPECT_EQ(container->pushed.size(), 2u);
}

// Create presents a BaseNavigationController holding one controller and hands that controller to
// the create screen as its transition handler. The screen's output is held weakly, and
// topicCreated on it scrolls the list to the top.
TEST_F(TopicsCoreTest, CreateOpensInAContainerOfItsOwnAndACreatedTopicScrollsToTop)
{
    registered();
    start();
    core->createNewTopicDidTapped();

    ASSERT_EQ(container->presented.size(), 1u);
    auto created = std::dynamic_pointer_cast<BaseNavigationController>(container->presented[0]);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->viewControllers().size(), 1);
    ASSERT_EQ(createInputs.size(), 1u);
    EXPECT_EQ(createInputs[0].transitionHandler.lock().get(), static_cast<TransitionHandlerProtocol*>(created.get()));
    auto output = createInputs[0].output.lock();
    ASSERT_TRUE(output);
    view->take();
    output->topicCreated();
    EXPECT_THAT(view->take(), ElementsAre("scrollToTop"));
}

// With the container released before start(), taps open nothing, no action sheet is shown, and the
// screen gets no right bar button.
TEST_F(TopicsCoreTest, WithoutAContainerNothingIsSetUpOrOpened)
{
    container.reset();
    registered();
    stored({ topicRecord(1) });
    start();
    settle();
    core->topicDetailDidTapped(0);
    core->createNewTopicDidTapped();
    core->profileButtonTapped();
    core->moreInfoTopicDidTapped(1, nullptr);
    EXPECT_TRUE(openedTopics.empty());
    EXPECT_TRUE(createInputs.empty());
    EXPECT_TRUE(openedProfiles.empty());
    EXPECT_TRUE(sheet->shown.empty());
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItem());
}

// The captured page request must not keep the core alive. Answering it and waiting 20 s leaves
// only the first "page(all)" in the log, so no timer of the released core fires.
TEST_F(TopicsCoreTest, ReleasedCoreIgnoresLateAnswersAndTimers)
{
    registered();
    start();
    std::weak_ptr<TopicsCore> weak = core;
    auto page = topicsAPI->pages.at(0);
    core.reset();
    EXPECT_TRUE(weak.expired()) << "nothing the core started keeps it alive";
    page.succeed(pageOf(1, 2));
    scheduler.advance(20s);
    EXPECT_TRUE(topicsAPI->log.size() == 1) << "the delayed subscribed page never goes out";
}

/// What an earlier member left on the device once the keychain lost its user id: joined, muted
/// and reported topics with a message and a reply, their users, the holder, both lists' offsets
/// and fetch times, and a topic's and a message's fetch times.
class EarlierMemberTest : public TopicsCoreTest {
protected:
    // Leaves a holder id, three topics (one joined and muted, one reported, one joined), message
    // 10 of topic 1 with reply 20, and offsets and fetch times. No uid is saved, so start() sees a
    // lost user id. settleStore() lets the writes land before the test starts.
    void SetUp() override
    {
        cache.setAccountHolderId(kHolderId);
        APITopic joined = topicRecord(1, 1, true);
        joined.muted = true;
        APITopic reported = topicRecord(2);
        reported.reported = true;
        stored({ joined, reported, topicRecord(3, 1, true) });
        MessagesProvider().update(MessageUpdate { threadMessage(10, 1), 1 }, storage);
        APIReply reply;
        reply.id = 20;
        reply.messageId = 10;
        reply.authorId = 1;
        reply.type = QStringLiteral("text");
        reply.createdAt = at(1000);
        reply.updatedAt = reply.createdAt;
        RepliesProvider().update(ReplyUpdate { reply, 10 }, storage);
        cache.setAllTopicsOffset(30);
        cache.setSubscribedTopicsOffset(12);
        cache.setAllTopicsFetchTime(at(5000));
        cache.setSubscribedTopicsFetchTime(at(6000));
        cache.saveAllMessagesFetchTime({ 1, at(7000) });
        cache.saveRepliesFetchTime({ 10, at(8000) });
        settleStore();
    }

    /// Lists of the real store that note every topic they hand the screen.
    void watchLists()
    {
        // Wraps a real list stream so that every topic it emits is recorded before being passed
        // on. The lock guards readIds, which readTopics() reads from the test thread. The resend
        // of the real stream is kept as is.
        const auto watched = [this](Topic::Predicate predicate) {
            TopicsListStream real = TopicsListStream::of(listQuery(predicate));
            return TopicsListStream { real.values.map([this](const QList<Topic>& topics) {
                                          std::lock_guard lock(readMutex);
                                          for (const Topic& topic : topics)
                                              readIds.push_back(topic.id);
                                          return topics;
                                      }),
                                      real.resend };
        };
        allStream = watched(Topic::Predicate::notDeleted());
        subStream = watched(Topic::Predicate::joinedNotDeleted());
    }

    /// Nothing of any member is stored or cached.
    void expectNothingKept()
    {
        // The store is settled first so that clearing still under way finishes before the counts
        // are read.
        settleStore();
        EXPECT_EQ(TopicsProvider().count(storage), 0);
        EXPECT_EQ(MessagesProvider().count(storage), 0);
        EXPECT_EQ(RepliesProvider().count(storage), 0);
        EXPECT_EQ(UsersProvider().count(storage), 0);
        EXPECT_EQ(cache.accountHolderId(), std::nullopt);
        EXPECT_EQ(cache.allTopicsOffset(), std::nullopt);
        EXPECT_EQ(cache.subscribedTopicsOffset(), std::nullopt);
        EXPECT_EQ(cache.allTopicsFetchTime(), std::nullopt);
        EXPECT_EQ(cache.subscribedTopicsFetchTime(), std::nullopt);
        EXPECT_EQ(cache.getAllMessagesFetchTime(1), std::nullopt);
        EXPECT_EQ(cache.getRepliesFetchTime(10), std::nullopt);
    }

    // Returns a copy taken under the lock, so the caller never reads readIds while a stream
    // appends to it.
    std::vector<qint64> readTopics()
    {
        std::lock_guard lock(readMutex);
        return readIds;
    }

    std::mutex readMutex;
    std::vector<qint64> readIds;
};

// The earlier member's access token and data are wiped before either list reads the store. The new
// member is then registered, and its first pages carry no offset or time, just like a first start.
TEST_F(EarlierMemberTest, ANewMemberStartsAsOnAFirstStart)
{
    tokens.save(TokenModel { QStringLiteral("earlier") }, Token::access);
    watchLists();
    start();

    expectNothingKept();
    EXPECT_THAT(readTopics(), IsEmpty()) << "the lists never read a topic of the earlier member";
    EXPECT_EQ(tokens.load(Token::access), std::nullopt);
    EXPECT_EQ(model().userState.value(), UserState::notReceived);
    EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::loading);
    ASSERT_EQ(auth->registrations.size(), 1u);
    EXPECT_TRUE(topicsAPI->log.empty()) << "nothing is asked before the new member exists";

    auth->registrations[0].succeed(APIAccountHolder {});
    ASSERT_EQ(topicsAPI->pages.size(), 2u);
    EXPECT_EQ(topicsAPI->pages[0].request.offset, 0);
    EXPECT_EQ(topicsAPI->pages[0].request.time, std::nullopt);
    EXPECT_EQ(topicsAPI->pages[1].request.offset, std::nullopt);
    EXPECT_EQ(topicsAPI->pages[1].request.time, std::nullopt);
    settle();
    EXPECT_TRUE(model().allTopicsCellModels->isEmpty());
    EXPECT_TRUE(model().subTopicsCellModels->isEmpty());
    // The empty lists show no stub while both pages are unanswered.
    EXPECT_THAT(view->take(), Not(Contains(StartsWith("stub("))));

    // A page of two topics from id 100 lists 101 before 100. The empty subscribed page gives the
    // noSubTopics stub, and the all-topics offset becomes 2, the number of topics received.
    topicsAPI->pages[0].succeed(pageOf(100, 2));
    topicsAPI->pages[1].succeed(pageOf(100, 0, true));
    settle();
    ASSERT_EQ(model().allTopicsCellModels->size(), 2);
    EXPECT_EQ(model().allTopicsCellModels->at(0).id, 101);
    EXPECT_EQ(model().allTopicsCellModels->at(1).id, 100);
    EXPECT_TRUE(model().subTopicsCellModels->isEmpty()) << "this member has joined nothing";
    EXPECT_THAT(view->take(), Contains("stub(subscribed,noSubTopics)"));
    EXPECT_EQ(cache.allTopicsOffset(), 2);
}

// Requests the earlier member's core sent are answered only after the lost uid made a second start
// wipe everything, and these answers must store nothing.
TEST_F(EarlierMemberTest, AnswersSentForTheEarlierMemberAreWrittenNowhere)
{
    // The earlier member's screen is still open with a refresh, a page and a join under way.
    identity.save(UserDeviceModel { QStringLiteral("uid-1") }, UserDeviceData::uid);
    start();
    settle();
    core->needLoadMoreTopics(TopicType::all);
    core->moreInfoTopicDidTapped(2, nullptr);
    core->didSelectAction(TopicActionSheetType::subscribe, 2);
    ASSERT_EQ(topicsAPI->log,
              (std::vector<std::string> { "update(all)", "update(subscribed)", "page(all)", "join(2)" }));
    // Holding the earlier core keeps it alive, so its answer handlers can still run after the
    // second start.
    const std::shared_ptr<TopicsCore> earlier = core;
    const auto update = topicsAPI->updates.at(0);
    const auto page = topicsAPI->pages.at(0);
    const auto join = topicsAPI->joins.at(0);

    // The keychain loses the user id, and the library is shown again.
    identity.remove(UserDeviceModel {}, UserDeviceData::uid);
    start();
    expectNothingKept();

    APIUpdatedTopics changes;
    changes.fetchTime = at(9000);
    changes.updates = { topicRecord(1, 1, true) };
    changes.authors = QList<APIUser> { userRecord(1) };
    update.succeed(changes);
    page.succeed(pageOf(40, 10, true, 9000));
    join.succeed(APIJoinedToTopic { std::nullopt, true });
    settle();

    expectNothingKept();
    EXPECT_TRUE(model().allTopicsCellModels->isEmpty());
    EXPECT_TRUE(model().subTopicsCellModels->isEmpty());

    // Only the new registration's success starts loading, and its pages ignore the earlier offsets
    // and fetch times.
    auth->registrations.at(0).succeed(APIAccountHolder {});
    ASSERT_EQ(topicsAPI->pages.size(), 3u);
    EXPECT_EQ(topicsAPI->pages[1].request.offset, 0);
    EXPECT_EQ(topicsAPI->pages[1].request.time, std::nullopt);
    EXPECT_EQ(topicsAPI->pages[2].request.offset, std::nullopt);
    EXPECT_EQ(topicsAPI->pages[2].request.time, std::nullopt);
}

} // namespace

namespace {

// status is the error every keychain read fails with; filledStore says whether a topic is stored
// before start.
struct LockedCase {
    qint32 status;
    bool filledStore;
};

void PrintTo(const LockedCase& c, std::ostream* os)
{
    *os << c.status << (c.filledStore ? " filled store" : " empty store");
}

/// A member an earlier run left in the keychain.
class KeptMemberTest : public TopicsCoreTest {
protected:
    /// A member's items, as an earlier run left them in the keychain, with no cache in front.
    void keptInTheKeychain()
    {
        // The items are written straight into the scripted backend in encoded form, so start() can
        // only learn them by reading the keychain.
        cache.setAccountHolderId(kHolderId);
        for (const auto& [account, value] : items)
            keychain->items.write(account, KeyChain::encodeValue(value));
    }

    // Compares each account's raw stored value and names the account on failure.
    void expectItemsKept()
    {
        for (const auto& [account, value] : items)
            EXPECT_EQ(keychain->stored(account), KeyChain::encodeValue(value)) << account.toStdString();
    }

    // The four accounts a kept member has, as account name and plain value; both tests encode them
    // the same way.
    const std::vector<std::pair<QString, QString>> items { { "uid", "uid-1" },
                                                           { "deviceId", "DEVICE-0" },
                                                           { "access", "a" },
                                                           { "refresh", "r" } };
};

class LockedKeychainTest : public KeptMemberTest, public ::testing::WithParamInterface<LockedCase> { };
class MidwayLockTest : public KeptMemberTest, public ::testing::WithParamInterface<bool> { };

} // namespace

// A failed read neither forgets nor re-registers the member: items, holder id and store all stay.
// The subscribed list always shows the keychainLocked stub, and the all list shows it only when no
// rows are stored. The unlock prompt is asked exactly once.
TEST_P(LockedKeychainTest, AMemberTheKeychainCannotTellNowIsNeitherForgottenNorRegisteredAnew)
{
    const LockedCase& c = GetParam();
    keptInTheKeychain();
    if (c.filledStore)
        stored({ topicRecord(1) });
    keychain->fail(c.status, ScriptedKeychainBackend::reads);

    start();
    settle();

    EXPECT_TRUE(auth->registrations.empty());
    EXPECT_TRUE(topicsAPI->log.empty()) << "nothing goes out without a session that can be read";
    expectItemsKept();
    EXPECT_EQ(cache.accountHolderId(), kHolderId);
    EXPECT_EQ(storedTopic(1).has_value(), c.filledStore);
    EXPECT_EQ(model().userState.value(), UserState::notReceived);
    EXPECT_FALSE(model().showsSpinner(TopicType::all)) << "no spinner with nothing under way";
    EXPECT_FALSE(model().showsSpinner(TopicType::subscribed));
    const std::vector<std::string> events = view->take();
    EXPECT_EQ(model().allTopicsCellModels->size(), c.filledStore ? 1 : 0);
    EXPECT_THAT(events, Contains("stub(subscribed,keychainLocked)"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "stub(all,keychainLocked)"), c.filledStore ? 0 : 1);
    EXPECT_EQ(keychain->unlockRequests, 1) << "the opening asks the keyring once";

    // The person unlocks it: the screen carries on as the member at once, with no refresh.
    keychain->answerUnlock(true);
    settle();
    storeAnswers();
    EXPECT_TRUE(auth->registrations.empty());
    // After unlocking, a filled store asks for updates of both lists, and an empty store sends
    // only "page(all)" here. The member is not registered again and not asked to unlock again.
    const std::vector<std::string> loads = c.filledStore
        ? std::vector<std::string> { "update(all)", "update(subscribed)" }
        : std::vector<std::string> { "page(all)" };
    EXPECT_EQ(topicsAPI->log, loads);
    EXPECT_EQ(keychain->unlockRequests, 1);
    // Profile and New topic come back with the first answer.
    if (c.filledStore)
        topicsAPI->updates.at(0).succeed(APIUpdatedTopics { at(6000), {}, std::nullopt });
    else
        topicsAPI->pages.at(0).succeed(pageOf(1, 3));
    settle();
    EXPECT_EQ(model().userState.value(), UserState::received);
    expectItemsKept();
}

// Three statuses, each with an empty and a filled store, make six cases.
INSTANTIATE_TEST_SUITE_P(TopicsCore, LockedKeychainTest, ::testing::ValuesIn([] {
                             std::vector<LockedCase> cases;
                             for (qint32 status : { KeychainStatus::notAvailable, KeychainStatus::authFailed,
                                                    KeychainStatus::ioError }) {
                                 cases.push_back({ status, false });
                                 cases.push_back({ status, true });
                             }
                             return cases;
                         }()));

// A refresh while the prompt is open does not ask again. Dismissing the prompt sends nothing and
// keeps the stored rows. The notification also sends nothing, and only the next refresh asks
// again, making the second request.
TEST_F(LockedKeychainTest, ADismissedPromptLeavesEverythingAndEachPullOrF5AsksOnce)
{
    keptInTheKeychain();
    stored({ topicRecord(1) });
    keychain->fail(KeychainStatus::interactionNotAllowed, ScriptedKeychainBackend::reads);
    start();
    settle();
    ASSERT_EQ(keychain->unlockRequests, 1);

    // A refresh while the prompt is open waits for the same answer, and paging asks nothing.
    core->needRefreshTopics();
    core->needLoadMoreTopics(TopicType::all);
    EXPECT_EQ(keychain->unlockRequests, 1);

    keychain->answerUnlock(false);
    settle();
    EXPECT_TRUE(topicsAPI->log.empty());
    EXPECT_TRUE(auth->registrations.empty());
    EXPECT_EQ(model().userState.value(), UserState::notReceived);
    EXPECT_EQ(model().allTopicsCellModels->size(), 1);
    expectItemsKept();

    // The way back from a thread sends nothing while the session is locked away.
    notifications.post(NotificationNames::needUpdateTopics());
    settle();
    EXPECT_TRUE(topicsAPI->log.empty());

    // The next pull asks once more; this time the person unlocks.
    core->needRefreshTopics();
    EXPECT_EQ(keychain->unlockRequests, 2);
    keychain->answerUnlock(true);
    settle();
    EXPECT_EQ(topicsAPI->log, (std::vector<std::string> { "update(all)", "update(subscribed)" }));
}

// Once the session has been read at start, a lock later on does not stop a refresh, which sends
// without asking. Renewed tokens held only in memory make the next pull ask the keyring to store
// them. The pull waits for the answer, then sends either way with "a2". The keychain holds the new
// tokens only if unlocked; otherwise holdsKept() stays true.
TEST_P(MidwayLockTest, ASessionReadWholeGoesOnOverALockedKeyringAndAPullAsksItToTakeWhatWasRenewed)
{
    const bool unlocked = GetParam();
    keptInTheKeychain();
    stored({ topicRecord(1) });
    start();
    settle();
    EXPECT_EQ(keychain->unlockRequests, 0) << "an open keyring asks nothing";
    topicsAPI->updates.at(0).succeed(APIUpdatedTopics { at(6000), {}, std::nullopt });
    settle();
    const std::size_t loads = topicsAPI->log.size();

    // The keyring locks, as after a time-out: the session read at the opening goes on.
    keychain->fail(KeychainStatus::interactionNotAllowed);
    core->needRefreshTopics();
    settle();
    EXPECT_EQ(keychain->unlockRequests, 0);
    ASSERT_EQ(topicsAPI->log.size(), loads + 1);

    // A renewal whose tokens the keyring refused: the next pull asks it to take them first, and
    // goes on whatever the answer, as the session is in memory.
    tokens.keep({ "a2" }, Token::access);
    tokens.keep({ "r2" }, Token::refresh);
    core->needRefreshTopics();
    settle();
    EXPECT_EQ(keychain->unlockRequests, 1);
    EXPECT_EQ(topicsAPI->log.size(), loads + 1) << "the pull waits for the answer";
    keychain->answerUnlock(unlocked);
    settle();
    ASSERT_EQ(topicsAPI->log.size(), loads + 2);
    EXPECT_EQ(topicsAPI->log.back(), "update(all)");
    EXPECT_EQ(keychain->stored("access"), KeyChain::encodeValue(unlocked ? "a2" : "a"));
    EXPECT_EQ(keychain->stored("refresh"), KeyChain::encodeValue(unlocked ? "r2" : "r"));
    EXPECT_EQ(tokens.load(Token::access), TokenModel { "a2" });
    EXPECT_EQ(keyChain.holdsKept(), !unlocked);
}

// Names the two cases "unlocked" and "dismissed".
INSTANTIATE_TEST_SUITE_P(TopicsCore, MidwayLockTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "unlocked" : "dismissed"; });

// When every keychain operation fails, start asks to unlock before any registration, and the
// registration goes out only after unlocking.
TEST_F(LockedKeychainTest, AFirstStartOverALockedKeyringAsksBeforeItRegisters)
{
    // Nothing stored yet, and nothing can be stored until the keyring opens.
    keychain->fail(KeychainStatus::interactionNotAllowed, ScriptedKeychainBackend::everything);
    start();
    settle();
    EXPECT_EQ(keychain->unlockRequests, 1);
    EXPECT_TRUE(auth->registrations.empty());

    keychain->answerUnlock(true);
    settle();
    EXPECT_EQ(auth->registrations.size(), 1u);
}

// If writing the new device id fails, the registration is not sent. The screen shows the error
// state with somethingWasWrong stubs on both lists. After heal(), a refresh registers and stores
// "DEVICE-1".
TEST_F(TopicsCoreTest, ARegistrationWhoseDeviceIdTheKeychainRefusesIsNotSentAndEndsInTheErrorState)
{
    keychain->fail(KeychainStatus::authFailed, ScriptedKeychainBackend::writes);

    start();

    EXPECT_TRUE(auth->registrations.empty()) << "an account no later start could restore";
    EXPECT_EQ(model().state.value(), TopicsViewModel::ViewState::error);
    EXPECT_FALSE(model().showsSpinner(TopicType::all));
    EXPECT_THAT(view->take(), ElementsAre("stopSpinner", "stub(all,somethingWasWrong)",
                                          "stub(subscribed,somethingWasWrong)"));

    keychain->heal();
    core->needRefreshTopics();
    storeAnswers();
    ASSERT_EQ(auth->registrations.size(), 1u);
    EXPECT_EQ(keychain->stored("deviceId"), KeyChain::encodeValue("DEVICE-1"));
}

// A second start during the first registration shares that registration. Topic 7, stored after the
// first start, survives, so the store is not cleared again. The success marks both screens
// received, and each screen pages both lists, giving four pages in all.
TEST_F(TopicsCoreTest, ScreensStartedWhileTheDeviceRegistersWaitForThatRegistration)
{
    start();
    ASSERT_EQ(auth->registrations.size(), 1u);
    stored({ topicRecord(7) });

    // A second screen, as a second show() makes, over the same device.
    auto first = std::exchange(core, nullptr);
    auto firstView = std::exchange(view, std::make_shared<FakeTopicsView>());
    start();
    EXPECT_EQ(auth->registrations.size(), 1u) << "one account per device";
    EXPECT_TRUE(storedTopic(7).has_value()) << "the store is forgotten once, before the registration";

    auth->registrations[0].succeed(APIAccountHolder {});
    EXPECT_EQ(model().userState.value(), UserState::received);
    EXPECT_EQ(first->viewModel().userState.value(), UserState::received);
    EXPECT_EQ(topicsAPI->log, (std::vector<std::string> { "page(all)", "page(subscribed)", "page(all)",
                                                          "page(subscribed)" }));
}
