/*
 * Drives CreateTopicCore directly, with fakes for the topics and files APIs, the view, the modal
 * container and the topics list. Photo-resizer and action-sheet callbacks record what they
 * receive. The fake APIs hold each request as a pending call that a test later succeeds or fails,
 * so the order of answers is under the test's control. The fixture constructor wires the
 * collaborators, sets the view and screen, calls viewDidLoad and drains the scheduler, so the bar
 * items already exist when each test starts. createEnabled() drains again before reading the
 * Create button, so queued updates have run.
 */
#include "API/FilesAPIProvider.h"
#include "Persistance/Models/UsersProvider.h"
#include "Platform/Ui/BarItem.h"
#include "Platform/Ui/NavigationItem.h"
#include "Presentation/CreateTopic/CreateTopicCore.h"
#include "Presentation/CreateTopic/CreateTopicViewInput.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Resources/Localizations.h"
#include "support/FakeScreenServices.h"
#include "support/ScreenCoreEnvironment.h"

#include <QImage>

using namespace vimble;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

class FakeFiles final : public FilesAPIProvider {
public:
    using FilesAPIProvider::uploadFile;
    // The override keeps the request, its failure handler and its completion for the test to
    // answer later; the handler-completion argument is dropped.
    void uploadFile(const UploadFileRequest& request, std::shared_ptr<APIFailureHandable> handler,
                    FileCompletion completion, HandlerCompletion) override
    {
        uploads.push_back({ request, handler, completion });
    }
    std::vector<test::PendingCall<UploadFileRequest, APIFile>> uploads;
};

// Spinner and alert calls are recorded as strings, in order. Both alert overloads record the same
// "alert", so tests see only the kind of feedback.
class FakeView final : public CreateTopicViewInput {
public:
    void present(std::shared_ptr<ViewController>, bool, Completion) override { }
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString>, std::optional<ActivityIndicatorType>, std::optional<QColor>,
                      std::optional<QColor>, QWidget*) override
    {
        events.push_back("startSpinner");
    }
    void stopSpinner() override { events.push_back("stopSpinner"); }
    void showAlertWithConfirm(std::optional<QString>, std::optional<QString>, std::optional<QColor>,
                              std::optional<QString>, AlertAction::Handler) override
    {
        events.push_back("alert");
    }
    void showAlert(std::optional<QString>, std::optional<QString>, AlertController::Style, std::optional<QColor>,
                   QList<std::shared_ptr<AlertAction>>, Completion) override
    {
        events.push_back("alert");
    }
    using AlertShowable::showAlert;
    std::vector<std::string> events;
};

class ModalContainer final : public BaseNavigationController {
public:
    using BaseNavigationController::dismiss;
    // Counts dismissals and holds the completion instead of running it, so a test decides when the
    // screen has closed by calling pending().
    void dismiss(bool, Completion completion) override
    {
        ++dismissals;
        pending = std::move(completion);
    }
    int dismissals = 0;
    Completion pending;
};

class TopicsList final : public CreateTopicComposerOutput {
public:
    void topicCreated() override { ++created; }
    int created = 0;
};

class CreateTopicCoreTest : public ::testing::Test, protected test::ScreenCoreEnvironment {
protected:
    CreateTopicCoreTest()
    {
        CreateTopicCore::Collaborators collaborators;
        collaborators.topicsAPIProvider = topics;
        collaborators.filesAPIProvider = files;
        // Records each image and answers at once, either with fake JPEG bytes or, when
        // failCompression is set, with an empty array.
        collaborators.photoResizer = [this](const CreateTopicCore::Image& image,
                                            std::function<void(const QByteArray&)> done) {
            compressed.push_back(image);
            done(failCompression ? QByteArray() : QByteArray("jpeg"));
        };
        // Records whether the sheet was offered with a photo present, and the widget it was
        // anchored to.
        collaborators.photoActionSheet = [this](BaseNavigationController&, bool hasPhoto, QWidget* anchor) {
            offers.push_back(hasPhoto);
            anchors.push_back(anchor);
        };
        collaborators.topicsDataProvider = std::make_shared<TopicsProvider>();
        collaborators.storage = &storage;
        collaborators.output = list;
        CreateTopicCore::Environment environment;
        environment.appCache = &cache;
        environment.scheduler = &scheduler;
        environment.failureHandlers = failureHandlers();
        core = std::make_shared<CreateTopicCore>(container, collaborators, environment);
        core->setView(view);
        core->setScreen(screen);
        core->viewDidLoad();
        scheduler.runUntilIdle();
    }

    bool createEnabled()
    {
        scheduler.runUntilIdle();
        // Draining first makes the enabled state reflect the latest title and avatar.
        return screen->navigationItem().rightBarButtonItem()->isEnabled();
    }

    void type(const QString& text) { core->viewModel().text = text; }

    // Each call makes a new image object, which is how tests tell two picks apart.
    static CreateTopicCore::Image photo() { return std::make_shared<const QImage>(4, 4, QImage::Format_RGB32); }

    // The author id is a parameter so tests can check whether it or the account holder ends up as
    // the stored topic's holder.
    APITopic created(qint64 id, qint64 authorId)
    {
        APITopic topic;
        topic.id = id;
        topic.authorId = authorId;
        topic.title = QStringLiteral("New");
        topic.joined = true;
        return topic;
    }

    std::shared_ptr<test::FakeTopicsAPI> topics = std::make_shared<test::FakeTopicsAPI>();
    std::shared_ptr<FakeFiles> files = std::make_shared<FakeFiles>();
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>();
    std::shared_ptr<ModalContainer> container = std::make_shared<ModalContainer>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<TopicsList> list = std::make_shared<TopicsList>();
    std::vector<CreateTopicCore::Image> compressed;
    std::vector<bool> offers;
    std::vector<QWidget*> anchors;
    bool failCompression = false;
    std::shared_ptr<CreateTopicCore> core;
};

TEST_F(CreateTopicCoreTest, BarHasTitleCancelAndADisabledCreate)
{
    NavigationItem& item = screen->navigationItem();
    EXPECT_EQ(item.title(), localizedString(Localizations::CreateTopic::vimbleTopicCreateTitle));
    EXPECT_EQ(item.leftBarButtonItem()->title(), localizedString(Localizations::General::vimbleCancel));
    EXPECT_EQ(item.rightBarButtonItem()->title(), localizedString(Localizations::General::vimbleCreate));
    EXPECT_FALSE(createEnabled());

    // Cancel dismisses the container without sending a create or telling the list.
    item.leftBarButtonItem()->trigger();
    EXPECT_EQ(container->dismissals, 1);
    EXPECT_TRUE(topics->creates.empty());
    EXPECT_EQ(list->created, 0);
}

TEST_F(CreateTopicCoreTest, CreateNeedsATitleAndAnUploadedPhoto)
{
    EXPECT_FALSE(createEnabled());
    // Only emptiness is checked, so a lone space is not trimmed away and it enables Create.
    type(QStringLiteral(" "));
    EXPECT_TRUE(createEnabled()) << "a space is a title";

    core->photoPicked(photo());
    EXPECT_EQ(core->viewModel().avatar->value().state, AvatarState::loading);
    EXPECT_FALSE(createEnabled()) << "the photo has no file id yet";

    files->uploads.at(0).succeed(APIFile { 77 });
    EXPECT_EQ(core->viewModel().avatar->value().id, 77);
    EXPECT_EQ(core->viewModel().avatar->value().state, AvatarState::success);
    EXPECT_TRUE(createEnabled());

    // Clearing the title disables Create again, even with an uploaded photo.
    type(QString());
    EXPECT_FALSE(createEnabled());
}

TEST_F(CreateTopicCoreTest, FailedUploadRemovesThePhoto)
{
    type(QStringLiteral("Title"));
    core->photoPicked(photo());
    ASSERT_EQ(files->uploads.size(), 1u);
    // The resizer's bytes are uploaded with the image/jpeg type.
    EXPECT_EQ(files->uploads[0].request, (UploadFileRequest { QByteArray("jpeg"), QStringLiteral("image/jpeg") }));
    // A failure through the handler stops the spinner, shows an alert and removes the avatar
    // entirely.
    files->uploads[0].failureHandler->handleError(NetworkError::notConnected(), {}, {});
    EXPECT_EQ(core->viewModel().avatar.value(), std::nullopt);
    EXPECT_THAT(view->events, ElementsAre("stopSpinner", "alert"));
    EXPECT_TRUE(createEnabled()) << "the topic can go without a photo";

    // When compression fails, the pick is dropped before any upload, so the upload count stays at
    // one.
    failCompression = true;
    core->photoPicked(photo());
    EXPECT_EQ(core->viewModel().avatar.value(), std::nullopt) << "a photo that cannot be compressed is dropped";
    EXPECT_EQ(files->uploads.size(), 1u);
}

TEST_F(CreateTopicCoreTest, AnUploadAnswerAppliesOnlyToItsOwnPhoto)
{
    type(QStringLiteral("Title"));
    const auto first = photo();
    const auto second = photo();
    core->photoPicked(first);
    core->photoPicked(second);
    // The first upload answers after the second pick has replaced it, so its file id 1 must not
    // attach to the second photo.
    files->uploads.at(0).succeed(APIFile { 1 });
    EXPECT_EQ(core->viewModel().avatar->value().image, second);
    EXPECT_EQ(core->viewModel().avatar->value().id, std::nullopt) << "the first photo's file is not the second's";
    files->uploads.at(0).failureHandler->handleError(NetworkError::somethingWasWrong(), {}, {});
    EXPECT_EQ(core->viewModel().avatar->value().image, second) << "nor does its failure remove the second";

    files->uploads.at(1).succeed(APIFile { 2 });
    EXPECT_EQ(core->viewModel().avatar->value().id, 2);

    // The photo is deleted before its upload answers, and the late success at index 2 must not
    // bring it back.
    core->photoPicked(first);
    core->pickedPhotoDeleted();
    files->uploads.at(2).succeed(APIFile { 3 });
    EXPECT_EQ(core->viewModel().avatar.value(), std::nullopt) << "a deleted photo stays deleted";
}

TEST_F(CreateTopicCoreTest, PhotoSourcesOfferDeleteOnlyWithAPhotoAtTheButton)
{
    QWidget button;
    // Tapping with no photo, after a pick (not yet uploaded), and after a delete gives false,
    // true, false. The anchor is passed through unchanged, including null.
    core->addPhotoDidTapped(&button);
    core->photoPicked(photo());
    core->addPhotoDidTapped(&button);
    core->pickedPhotoDeleted();
    core->addPhotoDidTapped(nullptr);
    EXPECT_THAT(offers, ElementsAre(false, true, false));
    EXPECT_THAT(anchors, ElementsAre(&button, &button, nullptr));
}

TEST_F(CreateTopicCoreTest, AnUnreadablePickIsExplainedAndChangesNothing)
{
    type(QStringLiteral("Title"));
    core->photoPicked(photo());
    // An uploaded photo with id 7 is set up, and the event log is cleared so that only the
    // unreadable pick's feedback remains.
    files->uploads.at(0).succeed(APIFile { 7 });
    const auto shown = core->viewModel().avatar.value();
    view->events.clear();

    core->photoUnreadable();
    EXPECT_EQ(view->events, std::vector<std::string> { "alert" });
    EXPECT_EQ(core->viewModel().avatar.value(), shown) << "the photo already there stays";
    EXPECT_EQ(files->uploads.size(), 1u);
    EXPECT_TRUE(createEnabled());
}

TEST_F(CreateTopicCoreTest, CreatingStoresTheTopicClosesAndTellsTheList)
{
    // Account holder 5 is recorded and stored as a user while the answer names author 123, and the
    // stored holder must be 5.
    cache.setAccountHolderId(5);
    // After the create the stored offset goes from 10 to 11, while the subscribed offset, never
    // set, stays empty.
    cache.setAllTopicsOffset(10);
    UsersProvider().update(APIUser { .id = 5, .uid = QStringLiteral("u5") }, storage);
    // The leading spaces and newline must reach the request unchanged, together with no
    // description and the uploaded file id 77 as avatar.
    type(QStringLiteral("  Cats\n"));
    core->photoPicked(photo());
    files->uploads.at(0).succeed(APIFile { 77 });

    core->createTopicButtonTapped();
    ASSERT_EQ(topics->creates.size(), 1u);
    const CreateTopicRequest& request = topics->creates[0].request;
    EXPECT_EQ(request.title, QStringLiteral("  Cats\n")) << "sent as typed";
    EXPECT_EQ(request.description, std::nullopt);
    EXPECT_EQ(request.avatarId, 77);

    topics->creates[0].succeed(created(900, 123));
    const auto topic = storedTopic(900);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicHolder->id, 5) << "the account holder wrote it";
    EXPECT_EQ(cache.allTopicsOffset(), 11);
    EXPECT_EQ(cache.subscribedTopicsOffset(), std::nullopt) << "an offset not stored stays so";
    EXPECT_THAT(view->events, ElementsAre("startSpinner", "stopSpinner"));
    EXPECT_EQ(container->dismissals, 1);
    EXPECT_EQ(list->created, 0) << "the list is told once the screen has closed";
    // Running the held dismiss completion is what calls topicCreated on the list.
    container->pending();
    EXPECT_EQ(list->created, 1);
}

TEST_F(CreateTopicCoreTest, WithoutARecordedHolderTheAnswersAuthorIsUsed)
{
    // No account holder is set here, so the stored topic's holder comes from the answer's
    // authorId, 123, whose user is stored.
    UsersProvider().update(APIUser { .id = 123, .uid = QStringLiteral("u123") }, storage);
    type(QStringLiteral("Cats"));
    core->createTopicButtonTapped();
    topics->creates.at(0).succeed(created(901, 123));

    const auto topic = storedTopic(901);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicHolder->id, 123);
    EXPECT_THAT(view->events, ElementsAre("startSpinner", "stopSpinner")) << "the spinner does not stay";
    EXPECT_EQ(container->dismissals, 1);
    container->pending();
    EXPECT_EQ(list->created, 1);
}

TEST_F(CreateTopicCoreTest, CreateTakesOneTapUntilItsRequestEnds)
{
    type(QStringLiteral("Cats"));
    // The first tap sends the request and disables Create, so the second tap sends nothing.
    core->createTopicButtonTapped();
    EXPECT_FALSE(createEnabled());
    core->createTopicButtonTapped();
    EXPECT_EQ(topics->creates.size(), 1u);

    // Refused for an old token: the spinner stops while the session renews, yet a tap sends nothing.
    tokens.save(TokenModel { QStringLiteral("refresh") }, Token::refresh);
    // With a refresh token saved, unauthorized triggers exactly one refresh while the create still
    // counts as in flight.
    topics->creates[0].failureHandler->handleError(NetworkError::unauthorized(), [] { }, {});
    EXPECT_EQ(auth->refreshes, 1);
    core->createTopicButtonTapped();
    EXPECT_EQ(topics->creates.size(), 1u);
    EXPECT_FALSE(createEnabled());

    // A failure shown to the user ends the request: Create works again.
    topics->creates[0].failureHandler->handleError(NetworkError::somethingWasWrong(), {}, {});
    EXPECT_TRUE(createEnabled());
    core->createTopicButtonTapped();
    // The retry sends a second request, and the failure never dismissed the screen.
    EXPECT_EQ(topics->creates.size(), 2u);
    EXPECT_EQ(container->dismissals, 0) << "a failed create keeps the screen open";
}

} // namespace
