// The user's actions on the profile: nickname edits and save, the avatar photo, and the
// notification switches, with their requests and store writes.

#include "API/TopicsAPIProvider.h"
#include "API/UsersAPI.h"
#include "API/UsersAPIProvider.h"
#include "Common/NetworkError.h"
#include "Network/KeychainUnlocking.h"
#include "Network/ViewNoneAction.h"
#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Presentation/Navigation/AlertFailureHandler.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Profile/ProfileCore.h"
#include "Presentation/Profile/ProfileViewInput.h"
#include "Presentation/Profile/ProileDataComposable.h"
#include "Presentation/TopicRecords/StoredTopicRecord.h"
#include "Resources/Localizations.h"

namespace vimble {

namespace {

// The service's own answer for a nickname another user has, which it sends only as a 409.
bool isNicknameTaken(const NetworkError& error)
{
    if (error.kind() != NetworkError::Kind::customRequestError)
        return false;
    const auto* own = dynamic_cast<const UsersAPI::Error*>(error.customError().get());
    return own && own->value() == UsersAPI::Error::Case::userAlreadyExist;
}

/// A save held back while the keyring stays locked: the way on is to unlock it and save again.
class KeyringLockedOnSave final : public LocalizedTextError {
public:
    QString localizedText() const override
    {
        return localizedString(Localizations::General::vimbleErrorKeyringLockedSave);
    }
};

} // namespace

std::shared_ptr<APIFailureHandable> ProfileCore::failureHandler(std::function<void()> afterAlert) const
{
    return alertFailureHandler(failureHandlers_, view_, std::move(afterAlert));
}

void ProfileCore::updateTextInputModel(const ProfileITextInputTableCellModel& model)
{
    ProfileCellModels cells = viewModel_.cellModels.value();
    for (auto& row : cells.textInputCells) {
        if (row.type != model.type)
            continue;
        // The row already shows what was typed; only the save item follows.
        row = model;
        viewModel_.cellModels = cells;
        return;
    }
}

void ProfileCore::saveProfileButtonTapped()
{
    if (auto view = this->view())
        view->applyTableData();
    updateProfile();
}

void ProfileCore::updateProfile()
{
    const ProfileCellModels& cells = viewModel_.cellModels.value();
    const auto& avatar = viewModel_.avatarModel.value();
    // The item is enabled only for a valid change of a stored profile; the core takes nothing
    // else, and so never starts a spinner it would not stop.
    if (saving_ || getButtonState(cells.textInputCells, avatar) != ButtonState::enabled)
        return;
    QString nickname;
    for (const auto& row : cells.textInputCells) {
        if (row.type == ProfileTextInputCellType::name) {
            nickname = row.text;
            break;
        }
    }
    UpdateProfileRequest request;
    request.uid = nickname;
    if (const auto photo = localAvatar())
        request.avatarId = photo->id;

    if (auto view = this->view())
        view->startSpinner();
    saving_ = true;
    if (currentUser_ && currentUser_->uid == nickname) {
        sendProfile(request);
        return;
    }
    // The nickname is the member's user id, with which a session is restored: it goes out only
    // once the keychain can take it, the keyring asked to open first where it is locked.
    std::weak_ptr<ProfileCore> weak = weak_from_this();
    collaborators_.keychain->unlock([weak, request](bool readable) {
        auto self = weak.lock();
        if (!self)
            return;
        if (readable) {
            self->sendProfile(request);
            return;
        }
        if (auto view = self->view())
            view->stopSpinner();
        self->profileUpdateFailed(request.uid, NetworkError::customRequestError(std::make_shared<KeyringLockedOnSave>()));
    });
}

void ProfileCore::sendProfile(const UpdateProfileRequest& request)
{
    std::weak_ptr<ProfileCore> weak = weak_from_this();
    auto action = std::make_shared<ViewNoneAction>([weak, nickname = request.uid](const NetworkError& error) {
        if (auto self = weak.lock())
            self->profileUpdateFailed(nickname, error);
    });
    collaborators_.usersAPIProvider->updateProfile(request, failureHandlers_.make(view_, action),
                                                   [weak](const APIUser& user) {
                                                       auto self = weak.lock();
                                                       if (!self)
                                                           return;
                                                       self->saving_ = false;
                                                       if (auto view = self->view())
                                                           view->stopSpinner();
                                                       // The stored user resets the row and the photo.
                                                       self->collaborators_.usersDataProvider->update(
                                                           user, *self->collaborators_.storage);
                                                   });
}

void ProfileCore::profileUpdateFailed(const QString& sent, const NetworkError& error)
{
    saving_ = false;
    if (isNicknameTaken(error)) {
        configureTextInputCellErrorName(sent);
        return;
    }
    if (auto view = this->view())
        view->showAlert(error);
}

void ProfileCore::configureTextInputCellErrorName(const QString& nickname)
{
    for (const auto& row : viewModel_.cellModels->textInputCells) {
        if (row.type != ProfileTextInputCellType::name)
            continue;
        // Typed on since the save was sent: the new text has not been asked about.
        if (row.text != nickname)
            return;
        ProfileITextInputTableCellModel taken = row;
        taken.inputState = TextInputViewState::error(ValidationError::alreadyTaken);
        updateTextInputModel(taken);
        if (auto view = this->view())
            view->applyTableData();
        return;
    }
}

void ProfileCore::addPhotoDidTapped(QPointer<QWidget> anchor)
{
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container || !collaborators_.photoActionSheet)
        return;
    // Only a photo picked here can be deleted; the stored avatar cannot.
    collaborators_.photoActionSheet(*container, localAvatar().has_value(), anchor);
}

void ProfileCore::photoPicked(const std::shared_ptr<const QImage>& image)
{
    photoUpload_->start(image);
}

void ProfileCore::photoUnreadable()
{
    if (auto view = view_.lock())
        view->showAlert(NetworkError::somethingWasWrong());
}

void ProfileCore::pickedPhotoDeleted()
{
    setLocalAvatar(std::nullopt);
}

void ProfileCore::notificationSwitchDidChnaged(qint64 topicId, bool isMuted)
{
    changeMuted(topicId, isMuted);
}

void ProfileCore::changeMuted(qint64 topicId, bool muted)
{
    if (auto view = this->view())
        view->startSpinner();
    std::weak_ptr<ProfileCore> weak = weak_from_this();
    auto handler = failureHandler([weak] {
        if (auto self = weak.lock())
            self->revertNotificationSwitches();
    });
    auto completion = [weak, topicId, muted](const APIMuteUnmuteTopic& answer) {
        if (auto self = weak.lock())
            self->mutedAnswered(topicId, muted, answer.success);
    };
    const DefaultTopicRequest request { topicId };
    if (muted)
        collaborators_.topicsAPIProvider->muteTopic(request, std::move(handler), std::move(completion));
    else
        collaborators_.topicsAPIProvider->unmuteTopic(request, std::move(handler), std::move(completion));
}

void ProfileCore::mutedAnswered(qint64 topicId, bool muted, bool success)
{
    auto view = this->view();
    if (view)
        view->stopSpinner();
    // Only the flag on the store's record: the rows' copy may be up to a throttle old, and a
    // refresh may have stored a newer title, count or time since. A topic left meanwhile is not
    // written back.
    auto topic = storedTopicRecord(*collaborators_.topicsDataProvider, *collaborators_.storage,
                                   *collaborators_.topicsDataComposable, topicId);
    if (topic && topic->joined && !topic->deleted && success) {
        topic->muted = muted;
        collaborators_.topicsDataProvider->update(TopicUpdate { *topic, topic->authorId }, *collaborators_.storage);
        return;
    }
    if (view)
        view->showAlert(NetworkError::somethingWasWrong());
    revertNotificationSwitches();
}

void ProfileCore::revertNotificationSwitches()
{
    // The rows hold the stored flags; the switches go back to them, not to what the user asked.
    if (auto view = this->view())
        view->reloadTableData();
}

} // namespace vimble
