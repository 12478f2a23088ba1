/*
 * Builds a ProfileCore for account holder 1 over fake users, topics and files APIs, a fake view, a
 * recording container and a plain view controller. Unless a test sets its own stream first, users
 * and topics reach the core from the in-memory store through CDPublisher fetches. Tests write
 * records with storeUser and storeTopic, then call start, which wires the collaborators, attaches
 * view and screen, optionally runs viewDidLoad and settles. The remaining helpers drive the core
 * (typeNickname, save) and read back what it produced (saveItem, model, nicknameRow, picked).
 */
#pragma once

#include "FakeProfileView.h"
#include "Persistance/Core/CDPublisher.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Profile/ProfileCore.h"
#include "Presentation/Profile/ProfileDataComposer.h"
#include "Presentation/Profile/ProfileViewInput.h"
#include "Presentation/TopicRecords/TopicsDataComposer.h"
#include "support/FakeScreenServices.h"
#include "support/ScreenCoreEnvironment.h"

#include <QImage>
#include <QTimeZone>

#include <string>
#include <vector>

namespace vimble::test {

using namespace std::chrono_literals;

// User 1 with a fixed uid, avatar URL and creation time; passing std::nullopt gives a user without
// a display name, whose nickname row then shows the uid.
inline APIUser holderRecord(std::optional<QString> displayName = QStringLiteral("Ann Bell"))
{
    APIUser user;
    user.id = 1;
    user.uid = QStringLiteral("ann-uid");
    user.displayName = std::move(displayName);
    user.avatar = QStringLiteral("https://localhost/ann.jpg");
    // A fixed UTC instant, so stored records never depend on the clock.
    user.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000, QTimeZone::utc());
    user.updatedAt = user.createdAt;
    return user;
}

// A joined topic by user 1 whose content changed `minutes` after creation; the topics stream lists
// newer content first, so joinedTopic(11, 2) comes before joinedTopic(10, 1).
inline APITopic joinedTopic(qint64 id, qint64 minutes, bool muted = false)
{
    APITopic topic;
    topic.id = id;
    topic.authorId = 1;
    topic.title = QStringLiteral("Topic %1").arg(id);
    topic.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000, QTimeZone::utc());
    topic.updatedAt = topic.createdAt;
    // For example, minutes = 30 puts contentUpdatedAt 1800 seconds after createdAt.
    topic.contentUpdatedAt = topic.createdAt.addSecs(60 * minutes);
    topic.joined = true;
    topic.muted = muted;
    return topic;
}

/// The profile core over fakes, an in-memory store and virtual time, for account holder 1.
class ProfileCoreTest : public ::testing::Test, protected ScreenCoreEnvironment {
protected:
    // Drops the fixture's reference to the core in the destructor body, before any member or the
    // environment base is destroyed.
    ~ProfileCoreTest() override { core.reset(); }

    void storeUser(const APIUser& user)
    {
        // A fresh provider rather than the core's own, so the change reaches the core only through
        // its store stream, as a change made elsewhere would.
        UsersProvider().update(user, storage);
        settleStore();
    }
    void storeTopic(const APITopic& topic)
    {
        TopicsProvider().update(TopicUpdate { topic, topic.authorId }, storage);
        settleStore();
    }

    /// Builds the core the way the composer does and, unless told otherwise, loads its view.
    void start(bool loadView = true)
    {
        ProfileCore::Collaborators collaborators;
        collaborators.usersAPIProvider = usersAPI;
        collaborators.topicsAPIProvider = topicsAPI;
        collaborators.filesAPIProvider = filesAPI;
        // Records each request for the photo sheet instead of showing one; sheets and anchors grow
        // together, one entry per request.
        collaborators.photoActionSheet = [this](BaseNavigationController&, bool isHasPhoto, QWidget* anchor) {
            sheets.push_back(isHasPhoto);
            anchors.push_back(anchor);
        };
        // Answers at once with fixed bytes, so the upload starts inside photoPicked and its
        // request carries "jpeg".
        collaborators.photoResizer = [](const std::shared_ptr<const QImage>&, std::function<void(const QByteArray&)> done) {
            done(QByteArrayLiteral("jpeg"));
        };
        // A stream set by the test wins; otherwise a store fetch for user id 1 only.
        collaborators.usersPublisher = usersStream ? *usersStream
                                                   : CDPublisher<User>(FetchRequest<User> { User::Predicate::id(1), {}, std::nullopt }, storage.moc()).publisher();
        collaborators.usersDataProvider = std::make_shared<UsersProvider>();
        // Joined, undeleted topics sorted on contentUpdatedAt with the flag false, which gives the
        // newest-first order the tests expect.
        collaborators.topicsPublisher = topicsStream ? *topicsStream
                                                     : CDPublisher<Topic>(FetchRequest<Topic> { Topic::Predicate::joinedNotDeleted(),
                                                       { { Topic::SortKey::contentUpdatedAt, false } },
                                                       std::nullopt },
                                 storage.moc())
                  .publisher();
        collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
        collaborators.storage = &storage;
        collaborators.profileDataComposable = std::make_shared<ProfileDataComposer>();
        collaborators.topicsDataComposable = std::make_shared<TopicsDataComposer>();
        collaborators.keychain = &keyChain;

        core = std::make_shared<ProfileCore>(container, collaborators, coreEnvironment());
        // View and screen must be set before viewDidLoad, which is where the save item gets
        // placed.
        core->setView(view);
        core->setScreen(screen);
        // Passing false lets a test inspect the screen before the view loads.
        if (loadView)
            core->viewDidLoad();
        settle();
    }

    /// The nickname row after an edit the row reports.
    void typeNickname(const QString& text, TextInputViewState state = TextInputViewState::input())
    {
        // Reports the edit as the cell would, with the state the cell would have computed, e.g.
        // error(tooShort) for "An".
        core->updateTextInputModel({ ProfileTextInputCellType::name, text, state });
        scheduler.runUntilIdle();
    }

    /// The save item's tap, and the keychain's answer that a new nickname waits for.
    void save()
    {
        core->saveProfileButtonTapped();
        // Runs queued work until idle, so a save that waits on other steps goes as far as it can
        // before the test checks.
        scheduler.runUntilIdle();
    }

    /// What the save item shows: "hidden", "enabled" or "disabled"; "none" before it is placed.
    std::string saveItem()
    {
        const auto item = screen->navigationItem().rightBarButtonItem();
        // A null item means viewDidLoad has not placed it yet.
        if (!item)
            return "none";
        // Checked before enabled, so a hidden item reads "hidden" whatever its enabled flag.
        if (item->isHidden())
            return "hidden";
        return item->isEnabled() ? "enabled" : "disabled";
    }

    ProfileViewModel& model() { return core->viewModel(); }
    // Needs a stored user: without one textInputCells is empty.
    const ProfileITextInputTableCellModel& nicknameRow() { return model().cellModels->textInputCells.first(); }
    std::optional<LocalAvatarModel> picked()
    {
        const auto& avatar = model().avatarModel.value();
        // Empty both when there is no avatar model and when nothing was picked on this screen.
        return avatar ? avatar->localAvatarModel : std::nullopt;
    }

    std::shared_ptr<FakeUsersAPI> usersAPI = std::make_shared<FakeUsersAPI>();
    std::shared_ptr<FakeTopicsAPI> topicsAPI = std::make_shared<FakeTopicsAPI>();
    std::shared_ptr<FakeFilesAPI> filesAPI = std::make_shared<FakeFilesAPI>();
    std::shared_ptr<FakeProfileView> view = std::make_shared<FakeProfileView>();
    std::shared_ptr<RecordingContainer> container = std::make_shared<RecordingContainer>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::vector<bool> sheets;
    std::vector<QWidget*> anchors;
    // Set before start to replace the store-backed streams; a default-constructed publisher sends
    // nothing.
    std::optional<Publisher<QList<User>>> usersStream;
    std::optional<Publisher<QList<Topic>>> topicsStream;

    std::shared_ptr<ProfileCore> core;
};

} // namespace vimble::test
