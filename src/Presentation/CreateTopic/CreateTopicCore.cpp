/*
 * Drives the create-topic screen. Every change of the view model's text or avatar recomputes a
 * validity flag, and that flag together with `creating_` enables the Create bar item. Picked
 * photos go to `PickedPhotoUpload`, which writes the avatar through a slot. A Create tap sends the
 * title and the uploaded photo's id, stores the returned topic, dismisses the screen and then
 * tells the output. Completions hold the core weakly through `weak_from_this`, which needs the
 * core to be owned by a shared pointer.
 */
#include "Presentation/CreateTopic/CreateTopicCore.h"

#include "API/FilesAPIProvider.h"
#include "API/TopicsAPIProvider.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Reactive/CombineLatest.h"
#include "Presentation/CreateTopic/CreateTopicViewInput.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Resources/Localizations.h"

namespace vimble {

namespace {

// A title of at least one character, and a photo only once its upload gave it an id.
bool isValidModel(const QString& text, const std::optional<LocalAvatarModel>& avatar)
{
    // For example, a title "a" with no photo is valid. The same title with a photo still
    // uploading, so with no id yet, is not.
    return !text.isEmpty() && (!avatar || avatar->id.has_value());
}

} // namespace

CreateTopicCore::CreateTopicCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                 Collaborators collaborators, Environment environment)
    : BaseTransitionPresenter(std::move(transitionHandler))
    , collaborators_(std::move(collaborators))
    , appCache_(environment.appCache ? *environment.appCache : AppCache::shared())
    , scheduler_(environment.scheduler ? *environment.scheduler : Scheduler::main())
    , failureHandlers_(std::move(environment.failureHandlers))
{
    // The upload lives and dies with the core, so its slot may reach the view model directly.
    photoUpload_ = std::make_shared<PickedPhotoUpload>(
        collaborators_.filesAPIProvider, collaborators_.photoResizer,
        PickedPhotoUpload::Slot { [this] { return viewModel_.avatar.value(); },
                                  [this](std::optional<LocalAvatarModel> avatar) { viewModel_.avatar = std::move(avatar); } },
        failureHandlers_);
}

CreateTopicCore::~CreateTopicCore() = default;

void CreateTopicCore::setView(const std::shared_ptr<CreateTopicViewInput>& view)
{
    view_ = view;
    photoUpload_->setView(view);
}

void CreateTopicCore::viewDidLoad()
{
    setupTransitionHandler();
    bindValidity();
}

void CreateTopicCore::setupTransitionHandler()
{
    // Without a container no bar items are set up, so there is no Create item at all.
    if (!transitionHandler())
        return;
    std::weak_ptr<CreateTopicCore> weak = weak_from_this();
    setupNavigationItem(BarButtonItem::logo(), BarButtonSide::center(NavigationItemTitleType::text(
                                                   localizedString(Localizations::CreateTopic::vimbleTopicCreateTitle))));
    setupNavigationItem(BarButtonItem::cancel([weak] {
                            if (auto self = weak.lock())
                                self->closeButtonTapped();
                        }),
                        BarButtonSide::left());
    setupNavigationItem(BarButtonItem::create([weak] {
                            if (auto self = weak.lock())
                                self->createTopicButtonTapped();
                        }),
                        BarButtonSide::right());
    // Create starts disabled until the first validity value arrives.
    setNavigationItem(false, false, BarButtonSide::right());
}

void CreateTopicCore::bindValidity()
{
    // A second `viewDidLoad` does not subscribe a second time.
    if (!cancellables_.empty())
        return;
    std::weak_ptr<CreateTopicCore> weak = weak_from_this();
    combineLatest(viewModel_.text.publisher(), viewModel_.avatar.publisher())
        .map([](const std::tuple<QString, std::optional<LocalAvatarModel>>& values) {
            return isValidModel(std::get<0>(values), std::get<1>(values));
        })
        .receiveOn(scheduler_)
        .sink([weak](const bool& valid) {
            if (auto self = weak.lock()) {
                self->isValid_ = valid;
                self->refreshCreateButton();
            }
        })
        .store(cancellables_);
}

void CreateTopicCore::refreshCreateButton()
{
    // For example, a valid form while a request is running still gives disabled.
    configureStateCreateTopicButton(isValid_ && !creating_ ? ButtonState::enabled : ButtonState::disabled);
}

void CreateTopicCore::configureStateCreateTopicButton(ButtonState state)
{
    setNavigationItem(state == ButtonState::enabled, false, BarButtonSide::right());
}

void CreateTopicCore::closeButtonTapped()
{
    if (auto handler = transitionHandler())
        handler->dismiss(true);
}

void CreateTopicCore::addPhotoDidTapped(QPointer<QWidget> anchor)
{
    // The sheet opens only over a `BaseNavigationController`; any other container, or no sheet,
    // makes the tap do nothing.
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container || !collaborators_.photoActionSheet)
        return;
    // The avatar property holds an optional; a present photo adds delete to the sheet.
    collaborators_.photoActionSheet(*container, viewModel_.avatar->has_value(), anchor);
}

void CreateTopicCore::photoPicked(const Image& image)
{
    photoUpload_->start(image);
}

void CreateTopicCore::photoUnreadable()
{
    // Otherwise the pick would just end with nothing, as if it had been cancelled.
    if (auto view = this->view())
        view->showAlert(NetworkError::somethingWasWrong());
}

void CreateTopicCore::pickedPhotoDeleted()
{
    // Clearing the avatar makes validity recompute, so a title alone is enough again.
    viewModel_.avatar = std::nullopt;
}

void CreateTopicCore::createTopicButtonTapped()
{
    // The button may still show a state from before the last edit.
    if (creating_ || !isValidModel(viewModel_.text.value(), viewModel_.avatar.value()))
        return;
    createTopic();
}

void CreateTopicCore::createTopic()
{
    // Set before the request goes out, so a second tap is refused, and the button is disabled
    // right away.
    creating_ = true;
    refreshCreateButton();
    if (auto view = this->view())
        view->startSpinner();

    std::weak_ptr<CreateTopicCore> weak = weak_from_this();
    // On failure, the alert action clears `creating_` and re-enables Create when the form is
    // valid.
    auto action = std::make_shared<ViewAlertAction>(view_, [weak](const NetworkError&) {
        if (auto self = weak.lock()) {
            self->creating_ = false;
            self->refreshCreateButton();
        }
    });
    CreateTopicRequest request;
    request.title = viewModel_.text.value();
    // Validity ensures that a present avatar already has its id.
    if (const auto& avatar = viewModel_.avatar.value())
        request.avatarId = avatar->id;

    // The new topic is stored even when the screen has gone meanwhile: it exists on the server.
    auto store = [provider = collaborators_.topicsDataProvider, storage = collaborators_.storage,
                  cache = &appCache_](const APITopic& topic) {
        // Each offset counter is raised by one.
        for (AppCache::Offsets offset : AppCache::allOffsets())
            cache->incrementIntegerForKey(offset, 1);
        // The account holder wrote it; without one recorded, the answer names the author.
        provider->update(TopicUpdate { topic, cache->accountHolderId().value_or(topic.authorId) }, *storage);
    };
    collaborators_.topicsAPIProvider->createTopic(request, failureHandlers_.make(view_, action),
                                                  [weak, store](const APITopic& topic) {
                                                      // The topic is stored before the weak check, so
                                                      // storing does not depend on the core still
                                                      // existing.
                                                      store(topic);
                                                      if (auto self = weak.lock())
                                                          self->topicCreated(topic);
                                                  });
}

void CreateTopicCore::topicCreated(const APITopic&)
{
    creating_ = false;
    if (auto view = this->view())
        view->stopSpinner();
    auto handler = transitionHandler();
    // Without a container the spinner stops but the screen stays and the output is not told.
    if (!handler)
        return;
    // The screen, and this core with it, goes with the dismissal; the list that asked is told.
    handler->dismiss(true, [output = collaborators_.output] {
        // The output is held weakly and told only once the dismissal completes.
        if (auto listening = output.lock())
            listening->topicCreated();
    });
}

} // namespace vimble
