/*
 * Sets up the topic settings core the way its composer does, over fake network APIs, an in-memory
 * store and a scheduler the tests run by hand. start stores the topic and its author, builds the
 * core from recording collaborators, attaches the recording view and loads it, then settles so the
 * stored topic has reached the view model. Photo sheets, compression requests and edit-mode values
 * are captured in fields that tests inspect or answer. Teardown cancels the fixture's observations
 * before it releases the core.
 */
#pragma once

#include "FakeSettingsView.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Subjects.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"
#include "Presentation/TopicSettings/TopicSettingsDataComposer.h"
#include "Presentation/TopicSettings/TopicSettingsViewInput.h"
#include "support/FakeScreenServices.h"
#include "support/ScreenCoreEnvironment.h"

#include <QImage>
#include <QTimeZone>

#include <string>
#include <vector>

namespace vimble::test {

using namespace std::chrono_literals;

// A new 4x4 image on each call, so two picks are separate objects.
inline std::shared_ptr<const QImage> pickedImage()
{
    return std::make_shared<const QImage>(4, 4, QImage::Format_RGB32);
}

// A topic titled "Stored title" with a stored avatar URL; created and updated times are equal and
// fixed in UTC, so stored topics compare the same on every run.
inline APITopic settingsTopic(qint64 id, qint64 authorId, bool joined = false)
{
    APITopic topic;
    topic.id = id;
    topic.authorId = authorId;
    topic.title = QStringLiteral("Stored title");
    topic.avatarUrl = QStringLiteral("https://localhost/stored.jpg");
    topic.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000, QTimeZone::utc());
    topic.updatedAt = topic.createdAt;
    topic.joined = joined;
    return topic;
}

/// The settings core over fakes, an in-memory store and virtual time. The account holder is
/// user 1; topic 7 is shown.
class TopicSettingsCoreTest : public ::testing::Test, protected ScreenCoreEnvironment {
protected:
    static constexpr qint64 kHolderId = 1;
    static constexpr qint64 kTopicId = 7;

    ~TopicSettingsCoreTest() override
    {
        // Cancels the edit-mode sink, which captures this, before the core it observes is
        // released.
        observations.clear();
        core.reset();
    }

    /// Writes the topic, its author first, and lets the store finish.
    void store(const APITopic& topic)
    {
        APIUser author;
        author.id = topic.authorId;
        author.uid = QStringLiteral("author-%1").arg(topic.authorId);
        author.displayName = QStringLiteral("Ann Bell");
        // The author is written before the topic update that names it by id.
        UsersProvider().update(author, storage);
        TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
        // Waits until the store has finished the writes, so they are visible to later reads and
        // streams.
        settleStore();
    }

    /// Builds the core the way the composer does, loads its view and lets the topic arrive.
    void start(const APITopic& topic)
    {
        // The holder id is set before the core is built, so the settings composer can tell whether
        // the topic's author is the account holder.
        cache.setAccountHolderId(kHolderId);
        store(topic);
        start();
    }
    void start()
    {
        TopicSettingsCore::Collaborators collaborators;
        collaborators.topicsAPIProvider = topicsAPI;
        collaborators.filesAPIProvider = filesAPI;
        collaborators.reportsAPIProvider = reportsAPI;
        // Records whether the sheet was asked to offer deleting a photo and the widget it was
        // anchored to, instead of presenting anything.
        collaborators.photoActionSheet = [this](BaseNavigationController&, bool isHasPhoto, QWidget* anchor) {
            sheets.push_back(isHasPhoto);
            anchors.push_back(anchor);
        };
        // With holdCompression set, each completion is kept for the test to call with bytes of its
        // choice; otherwise it answers at once with the bytes "jpeg", which the upload request
        // then carries.
        collaborators.photoResizer = [this](const std::shared_ptr<const QImage>&,
                                            std::function<void(const QByteArray&)> done) {
            if (holdCompression)
                compressions.push_back(std::move(done));
            else
                done(QByteArrayLiteral("jpeg"));
        };
        // Streams only the shown topic, id 7, out of the store.
        FetchRequest<Topic> request { Topic::Predicate::id(kTopicId), {}, std::nullopt };
        collaborators.topicsPublisher
            = topicsPublisher ? *topicsPublisher : CDPublisher<Topic>(request, storage.moc()).publisher();
        collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
        collaborators.storage = &storage;
        collaborators.topicsSettingsDataComposable = std::make_shared<TopicSettingsDataComposer>(cache);
        collaborators.topicsDataComposable = std::make_shared<TopicsDataComposer>();
        collaborators.shareActivityService = share;
        collaborators.appCache = &cache;

        core = std::make_shared<TopicSettingsCore>(container, collaborators, coreEnvironment());
        // The view is attached before viewDidLoad, so the first table build is recorded.
        core->setView(view);
        // Subscribing before viewDidLoad makes editModes hold every value from the core's start.
        model().isEditMode.publisher().sink([this](bool on) { editModes.push_back(on); }).store(observations);
        core->viewDidLoad();
        // Runs the scheduler and store so the stored topic reaches the view model before the test
        // continues.
        settle();
    }

    using ScreenCoreEnvironment::storedTopic;
    // Reads topic 7 back from the store, or nothing if it was never written.
    std::optional<Topic> storedTopic() { return storedTopic(kTopicId); }

    TopicSettingsViewModel& model() { return core->viewModel(); }
    // Requires the title row to exist; value() throws std::bad_optional_access when it does not.
    const TopicEditTableCellModel& titleRow() { return model().sectionsCellModels.topicEditCell.value(); }
    std::optional<LocalAvatarModel> picked() { return titleRow().avatarModel.localAvatarModel; }
    // The types of the settings section's rows, in table order.
    QList<TopicSettingsCellType> settingsRowTypes()
    {
        QList<TopicSettingsCellType> types;
        for (const auto& row : model().sectionsCellModels.topicSettingsCells)
            types.append(row.type);
        return types;
    }

    std::shared_ptr<FakeTopicsAPI> topicsAPI = std::make_shared<FakeTopicsAPI>();
    std::shared_ptr<FakeFilesAPI> filesAPI = std::make_shared<FakeFilesAPI>();
    std::shared_ptr<FakeReportsAPI> reportsAPI = std::make_shared<FakeReportsAPI>();
    std::shared_ptr<RecordingShare> share = std::make_shared<RecordingShare>();
    std::shared_ptr<FakeSettingsView> view = std::make_shared<FakeSettingsView>();
    std::shared_ptr<RecordingContainer> container = std::make_shared<RecordingContainer>();

    /// The store's topic stream, when a test gives one of its own.
    std::optional<Publisher<QList<Topic>>> topicsPublisher;
    /// Every value edit mode took, from the core's start.
    std::vector<bool> editModes;
    // Owns the subscriptions made in start; clearing it cancels them.
    CancellableBag observations;
    std::vector<bool> sheets;
    std::vector<QWidget*> anchors;
    bool holdCompression = false;
    // Compression completions held while holdCompression is set, in the order they were requested.
    std::vector<std::function<void(const QByteArray&)>> compressions;

    std::shared_ptr<TopicSettingsCore> core;
};

} // namespace vimble::test
