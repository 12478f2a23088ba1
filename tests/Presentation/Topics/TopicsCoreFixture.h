/*
 * Shared fixture for the TopicsCore tests. It provides a fake view that records what it is asked
 * as strings, a recording action sheet, and helpers that build API topics, users and pages with
 * fixed UTC times. TopicsCoreTest wires the core the way the screen's composer does, over the
 * in-memory store, cache, keychain and virtual-time scheduler from ScreenCoreEnvironment, and
 * records every navigation route the core follows. Tests usually call registered() and stored() to
 * seed state, then start(), which builds the core, sets its view and screen and, by default, loads
 * the view. view->take() returns and clears what the core asked of the view.
 */
#pragma once

#include "API/ReportsAPIProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Presentation/Topics/TopicActionsAlertControllerService.h"
#include "Presentation/Topics/TopicsCore.h"
#include "Presentation/Topics/TopicsViewInput.h"
#include "support/FakeScreenServices.h"
#include "support/ScreenCoreEnvironment.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vimble::test {

using namespace std::chrono_literals;

/// The topics view as the core drives it, as a list of what it was asked.
class FakeTopicsView final : public TopicsViewInput {
public:
    // Presenting is not recorded; no test here checks it.
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    void stopSpinner() override { events.push_back("stopSpinner"); }
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString>, std::optional<ActivityIndicatorType>, std::optional<QColor>,
                      std::optional<QColor>, QWidget*) override
    {
        events.push_back("startSpinner");
    }
    void updateView(StubType type, TopicType topicType) override
    {
        // Recorded as "stub(list,kind)", for example "stub(subscribed,noConnection)".
        events.push_back("stub(" + name(topicType) + "," + stubName(type) + ")");
    }
    void hidePlaceholder(TopicType topicType) override { events.push_back("hideStub(" + name(topicType) + ")"); }
    void stopRefreshing() override { events.push_back("stopRefreshing"); }
    void scrollToTop() override { events.push_back("scrollToTop"); }
    void updateTableViewsLayout() override { events.push_back("updateTableViewsLayout"); }
    // Tests fill lastRowInView to make it look as if the user has scrolled to the end of that
    // list.
    bool isLastRowInView(TopicType topicType) const override { return lastRowInView.contains(topicType); }
    void showAlertWithConfirm(std::optional<QString>, std::optional<QString> message, std::optional<QColor>,
                              std::optional<QString>, AlertAction::Handler) override
    {
        // Both alert kinds record the same "alert(message)" string, with an empty message when
        // none is given, so tests do not tell them apart.
        events.push_back("alert(" + message.value_or(QString()).toStdString() + ")");
    }
    void showAlert(std::optional<QString>, std::optional<QString> message, AlertController::Style,
                   std::optional<QColor>, QList<std::shared_ptr<AlertAction>>, Completion) override
    {
        events.push_back("alert(" + message.value_or(QString()).toStdString() + ")");
    }
    using AlertShowable::showAlert;

    // Any type other than all is named "subscribed".
    static std::string name(TopicType type) { return type == TopicType::all ? "all" : "subscribed"; }
    static std::string stubName(StubType type)
    {
        switch (type) {
        case StubType::noConnection:
            return "noConnection";
        case StubType::somethingWasWrong:
            return "somethingWasWrong";
        case StubType::keychainLocked:
            return "keychainLocked";
        case StubType::noAllTopics:
            return "noAllTopics";
        case StubType::noSubTopics:
            return "noSubTopics";
        // Stub types not listed above are all recorded as "other".
        default:
            return "other";
        }
    }

    /// The events since the last call, which it forgets.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    /// The lists whose last row the person has in view.
    QSet<TopicType> lastRowInView;
};

class RecordingSheet final : public TopicActionsAlertControllerService {
public:
    // Records each model the core asks the sheet to show, so tests can count and compare them.
    void showAlert(ViewController&, const TopicActionConfigureModel& model, QWidget*) override { shown.push_back(model); }
    std::vector<TopicActionConfigureModel> shown;
};

/// A moment `msecs` after the epoch, as the service's times come.
inline QDateTime at(qint64 msecs)
{
    // Service times are UTC milliseconds since the epoch.
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

inline APITopic topicRecord(qint64 id, qint64 authorId = 1, bool joined = false)
{
    APITopic topic;
    topic.id = id;
    topic.authorId = authorId;
    topic.title = QStringLiteral("Topic %1").arg(id);
    // Each id adds one second to a fixed base, so a higher id is always a newer topic; id 3 is
    // created at 1'600'000'003'000 ms. All three times are equal.
    topic.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000 + id * 1000, QTimeZone::utc());
    topic.updatedAt = topic.createdAt;
    topic.contentUpdatedAt = topic.createdAt;
    topic.joined = joined;
    return topic;
}

inline APIUser userRecord(qint64 id)
{
    APIUser user;
    user.id = id;
    // The uid for id 1 is "uid-1", the same one registered() saves as the device user.
    user.uid = QStringLiteral("uid-%1").arg(id);
    user.displayName = QStringLiteral("User %1").arg(id);
    return user;
}

/// `count` topics with ids from `first`, optionally joined.
inline APITopics pageOf(qint64 first, int count, bool joined = false, qint64 fetchTime = 1'700'000'000'000)
{
    APITopics page;
    // All pages share the same default fetch time unless the test passes its own.
    page.fetchTime = QDateTime::fromMSecsSinceEpoch(fetchTime, QTimeZone::utc());
    QList<APITopic> chats;
    for (int i = 0; i < count; ++i)
        chats.append(topicRecord(first + i, 1, joined));
    page.chats = chats;
    // Every page names only user 1 as an author, the default author of topicRecord.
    page.authors = QList<APIUser> { userRecord(1) };
    return page;
}

/// The topics core over fakes, an in-memory store and keychain, and virtual time.
class TopicsCoreTest : public ::testing::Test, protected ScreenCoreEnvironment {
protected:
    static constexpr qint64 kHolderId = 1;

    // Releases the core in the destructor body, before any member or the environment base is
    // destroyed.
    ~TopicsCoreTest() override { core.reset(); }

    /// An account holder and a user id, as after an earlier registration.
    void registered()
    {
        // Seeds what an earlier registration leaves behind: an account holder id in the cache, the
        // saved uid in identity, and the holder's user record in the store.
        cache.setAccountHolderId(kHolderId);
        identity.save(UserDeviceModel { QStringLiteral("uid-1") }, UserDeviceData::uid);
        UsersProvider().update(userRecord(kHolderId), storage);
    }

    /// Topics already in the store from an earlier run.
    void stored(const QList<APITopic>& topics)
    {
        // The author is written before its topics, and settleStore waits until the writes are
        // visible to readers.
        UsersProvider().update(userRecord(1), storage);
        for (const APITopic& topic : topics)
            TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
        settleStore();
    }

    CDPublisher<Topic> listQuery(Topic::Predicate predicate)
    {
        // The same request the composer builds: the given predicate, newest contentUpdatedAt first
        // and no limit.
        FetchRequest<Topic> request { predicate, { { Topic::SortKey::contentUpdatedAt, false } }, std::nullopt };
        return CDPublisher<Topic>(request, storage.moc());
    }

    /// Builds the core the way the screen's composer does and loads its view.
    void start(bool load = true)
    {
        TopicsCore::Collaborators collaborators;
        collaborators.authAPIProvider = auth;
        collaborators.topicsAPIProvider = topicsAPI;
        collaborators.reportsAPIProvider = reports;
        collaborators.appCache = &cache;
        collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
        // A test can supply its own list streams, for example a failing one, before calling
        // start().
        collaborators.allTopicsPublisher
            = allStream ? *allStream : TopicsListStream::of(listQuery(Topic::Predicate::notDeleted()));
        collaborators.subTopicsPublisher
            = subStream ? *subStream : TopicsListStream::of(listQuery(Topic::Predicate::joinedNotDeleted()));
        collaborators.usersDataProvider = std::make_shared<UsersProvider>();
        collaborators.storage = &storage;
        collaborators.topicsDataComposable = std::make_shared<TopicsDataComposer>();
        collaborators.topicActionsACService = sheet;
        collaborators.shareActivityService = share;

        TopicsCore::Routes routes;
        // Routes record the id or input they receive and return a fresh controller, so the
        // navigation the core takes can be checked afterwards.
        routes.topicDetail = [this](const TopicDetailComposerInput& input) {
            openedTopics.push_back(input.topic.id);
            return std::make_shared<ViewController>();
        };
        routes.profile = [this](const ProfileComposerInput& input) {
            openedProfiles.push_back(input.userId);
            return std::make_shared<ViewController>();
        };
        routes.createTopic = [this](const CreateTopicComposerInput& input) {
            createInputs.push_back(input);
            return std::make_shared<ViewController>();
        };
        routes.closeLibrary = [this] { ++closes; };

        TopicsCore::Environment environment;
        environment.scheduler = &scheduler;
        environment.notificationCenter = &notifications;
        environment.tokens = &tokens;
        environment.identity = &identity;
        environment.renewal = &renewal;
        environment.keychain = &keyChain;
        // A fixed device id keeps the requests the same from run to run.
        environment.deviceId = [] { return QStringLiteral("DEVICE-1"); };

        core = std::make_shared<TopicsCore>(container, collaborators, routes, environment);
        // The view and screen are set before viewDidLoad runs in loadView().
        core->setView(view);
        core->setScreen(screen);
        // Passing false lets a test change state between building the core and loading its view.
        if (load)
            loadView();
    }

    /// Loads the core's view and lets the store answer what start-up asks of it.
    void loadView()
    {
        core->viewDidLoad();
        storeAnswers();
    }

    /// What the core asked of the store is answered, without moving time: a start-up decision
    /// waiting for the store's count is taken, and lists read so far are delivered.
    void storeAnswers()
    {
        settleStore();
        // Runs all work that is already due without moving virtual time forward, so timers the
        // core schedules stay pending.
        scheduler.runUntilIdle();
    }

    // Tests write currentSegmentType through this reference to switch the shown list.
    TopicsViewModel& model() { return core->viewModel(); }

    NotificationCenter notifications;

    // The fakes are held in shared pointers so the core and the test can both reach them.
    std::shared_ptr<FakeTopicsAPI> topicsAPI = std::make_shared<FakeTopicsAPI>();
    std::shared_ptr<FakeReportsAPI> reports = std::make_shared<FakeReportsAPI>();
    std::shared_ptr<RecordingSheet> sheet = std::make_shared<RecordingSheet>();
    std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
    std::shared_ptr<FakeTopicsView> view = std::make_shared<FakeTopicsView>();
    std::shared_ptr<RecordingContainer> container = std::make_shared<RecordingContainer>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::optional<TopicsListStream> allStream;
    std::optional<TopicsListStream> subStream;

    std::vector<qint64> openedTopics;
    std::vector<qint64> openedProfiles;
    std::vector<CreateTopicComposerInput> createInputs;
    // Counts how many times the closeLibrary route ran.
    int closes = 0;

    std::shared_ptr<TopicsCore> core;
};

} // namespace vimble::test
