/*
 * Keeps the profile's view model in step with the store and drives the save item. `bind`
 * subscribes to the user and topic publishers and rewrites the avatar and the rows. A combined
 * stream of rows and avatar recomputes the save item's state on every change: hidden with no
 * change, and enabled only when the nickname row is valid and any picked photo has its file id.
 * The picked-photo upload reads and writes the avatar through `localAvatar` and `setLocalAvatar`.
 * Nothing from the store arrives until `viewDidLoad` calls `bind`.
 */
#include "Presentation/Profile/ProfileCore.h"

#include "Common/AccentColor.h"
#include "Common/NetworkError.h"
#include "Network/KeyChain.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Reactive/CombineLatest.h"
#include "Presentation/Profile/ProfileViewInput.h"
#include "Presentation/Profile/ProileDataComposable.h"
#include "Presentation/TopicRecords/TopicsDataComposable.h"
#include "Resources/Localizations.h"

namespace vimble {

namespace {

// `throttleLatest` delivers at most one topic list per interval, and the latest one wins.
constexpr Scheduler::Duration kTopicsThrottle { 500 };

// Returns the first row of type name, or null when there is none. The pointer points into the
// caller's list.
const ProfileITextInputTableCellModel* nameRow(const QList<ProfileITextInputTableCellModel>& rows)
{
    for (const auto& row : rows) {
        if (row.type == ProfileTextInputCellType::name)
            return &row;
    }
    return nullptr;
}

} // namespace

ProfileCore::ProfileCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, Collaborators collaborators,
                         Environment environment)
    : BaseTransitionPresenter(std::move(transitionHandler))
    , collaborators_(std::move(collaborators))
    , scheduler_(environment.scheduler ? *environment.scheduler : Scheduler::main())
    , failureHandlers_(std::move(environment.failureHandlers))
{
    // With no keychain, the shared one is used, so `updateProfile` can always call `unlock`.
    if (!collaborators_.keychain)
        collaborators_.keychain = &KeyChain::shared();
    // The upload and the subscription below live and die with the core, so they may reach it
    // directly.
    photoUpload_ = std::make_shared<PickedPhotoUpload>(
        collaborators_.filesAPIProvider, collaborators_.photoResizer,
        PickedPhotoUpload::Slot { [this] { return localAvatar(); },
                                  [this](std::optional<LocalAvatarModel> avatar) { setLocalAvatar(std::move(avatar)); } },
        failureHandlers_);

    // The state is recomputed whenever the rows or the avatar change. Typing a name and an
    // upload's id arriving both update the item this way.
    combineLatest(viewModel_.cellModels.publisher(), viewModel_.avatarModel.publisher())
        .map([this](const std::tuple<ProfileCellModels, std::optional<AvatarModel>>& state) {
            // Only the text rows are read; topic rows never affect the save item.
            return getButtonState(std::get<0>(state).textInputCells, std::get<1>(state));
        })
        .receiveOn(scheduler_)
        .sink([this](ButtonState state) { configureStateSaveProfileButton(state); })
        .store(cancellables_);
}

ProfileCore::~ProfileCore() = default;

void ProfileCore::setView(const std::shared_ptr<ProfileViewInput>& view)
{
    view_ = view;
    // The upload receives the same view, for its failure alerts.
    photoUpload_->setView(view);
}

void ProfileCore::viewDidLoad()
{
    bind();
    setupTransitionHandler();
}

void ProfileCore::setupTransitionHandler()
{
    // Without a container, no items are placed. The latest save state still waits in
    // `saveButtonState_`.
    if (!transitionHandler())
        return;
    setupNavigationItem(BarButtonItem::logo(), BarButtonSide::center(NavigationItemTitleType::text(
                                                   localizedString(Localizations::Profile::vimbleProfileTitle))));
    setupNavigationItem(BarButtonItem::backWithTitle(localizedString(Localizations::General::vimbleBack), accentColor()),
                        BarButtonSide::back());
    // The save item holds the core weakly, so a tap after the core is gone does nothing.
    std::weak_ptr<ProfileCore> weak = weak_from_this();
    setupNavigationItem(BarButtonItem::save([weak] {
                            if (auto self = weak.lock())
                                self->saveProfileButtonTapped();
                        }),
                        BarButtonSide::right());
    // A state computed before the item existed changed nothing.
    configureStateSaveProfileButton(saveButtonState_);
}

void ProfileCore::bind()
{
    std::weak_ptr<ProfileCore> weak = weak_from_this();
    auto profileComposer = collaborators_.profileDataComposable;
    // The account holder's one record goes through without a throttle; a failing stream ends
    // quietly and the screen keeps what it shows.
    collaborators_.usersPublisher
        .map([profileComposer](const QList<User>& users) { return profileComposer->mapUsersFromDatabase(users); })
        .filter([](const QList<APIUser>& users) { return !users.isEmpty(); })
        .receiveOn(scheduler_)
        .sink([weak](const QList<APIUser>& users) {
            if (auto self = weak.lock())
                self->assignUserData(users.first());
        })
        .store(cancellables_);

    auto topicsComposer = collaborators_.topicsDataComposable;
    // A failing stream clears the notification rows and ends.
    collaborators_.topicsPublisher
        .map([topicsComposer](const QList<Topic>& topics) { return topicsComposer->mapFromDatabase(topics); })
        .replaceError(QList<APITopic> {})
        .throttleLatest(scheduler_, kTopicsThrottle)
        .sink([weak](const QList<APITopic>& topics) {
            if (auto self = weak.lock())
                self->assignTopicsData(topics);
        })
        .store(cancellables_);
}

void ProfileCore::assignUserData(const APIUser& user)
{
    // `currentUser_` is set before the avatar and rows are published, because each publish can run
    // `getButtonState`, which compares against this user.
    currentUser_ = user;
    const auto& composer = *collaborators_.profileDataComposable;
    viewModel_.avatarModel = composer.mapToUserAvatarModel(user);
    // The whole value is copied, changed and reassigned so that its publisher emits. The topic
    // rows are kept as they are.
    ProfileCellModels cells = viewModel_.cellModels.value();
    cells.textInputCells = composer.mapToTextInputCellModels(user);
    viewModel_.cellModels = cells;
    if (auto view = this->view())
        view->applyTableData();
}

void ProfileCore::assignTopicsData(const QList<APITopic>& topics)
{
    // Only the topic rows are replaced. The text rows, with any unsaved typing, stay.
    ProfileCellModels cells = viewModel_.cellModels.value();
    cells.topicNotificationsCells = collaborators_.profileDataComposable->mapToTopicNotificationCellModels(topics);
    viewModel_.cellModels = cells;
    if (auto view = this->view())
        view->applyTableData();
}

ButtonState ProfileCore::getButtonState(const QList<ProfileITextInputTableCellModel>& textInputCellModels,
                                        const std::optional<AvatarModel>& avatarModel) const
{
    // Example: a stored display name "ann", a row "ann" and no picked photo gives hidden. Typing
    // "anna" gives enabled while the row's input is valid and disabled otherwise. Before the user
    // is read, there is no avatar and the item stays hidden.
    const auto* name = nameRow(textInputCellModels);
    if (!name || !avatarModel || !isNewUpdateModel(*name, *avatarModel))
        return ButtonState::hidden;
    return isValidUpdateModel(*name, *avatarModel) ? ButtonState::enabled : ButtonState::disabled;
}

bool ProfileCore::isNewUpdateModel(const ProfileITextInputTableCellModel& nameCellModel,
                                   const AvatarModel& avatarModel) const
{
    // The stored name is `displayName`, falling back to `uid`. With no user read yet, `current`
    // stays empty, so any row text counts as new.
    std::optional<QString> current;
    if (currentUser_)
        current = currentUser_->displayName.value_or(currentUser_->uid);
    return std::optional<QString>(nameCellModel.text) != current || avatarModel.localAvatarModel;
}

bool ProfileCore::isValidUpdateModel(const ProfileITextInputTableCellModel& nameCellModel,
                                     const AvatarModel& avatarModel)
{
    const auto& photo = avatarModel.localAvatarModel;
    // A picked photo counts only once its upload has written an id. While it is loading, the item
    // stays disabled.
    return nameCellModel.inputState.isInput() && (!photo || photo->id);
}

void ProfileCore::configureStateSaveProfileButton(ButtonState state)
{
    // This is stored first so that `setupTransitionHandler` can apply it again once the item
    // exists.
    saveButtonState_ = state;
    if (state == ButtonState::hidden)
        setNavigationItem(true, true, BarButtonSide::right());
    else
        setNavigationItem(state == ButtonState::enabled, false, BarButtonSide::right());
}

std::optional<LocalAvatarModel> ProfileCore::localAvatar() const
{
    // Empty before the user is read, and when no photo has been picked or after the picked one is
    // deleted.
    const auto& avatar = viewModel_.avatarModel.value();
    return avatar ? avatar->localAvatarModel : std::nullopt;
}

void ProfileCore::setLocalAvatar(std::optional<LocalAvatarModel> photo)
{
    // Before the user is read there is no avatar to show a photo on.
    std::optional<AvatarModel> avatar = viewModel_.avatarModel.value();
    if (!avatar)
        return;
    // Writing the avatar back publishes it, which recomputes the save state. A nullopt shows the
    // stored photo again.
    avatar->localAvatarModel = std::move(photo);
    viewModel_.avatarModel = avatar;
}

} // namespace vimble
