#pragma once

#include "API/UpdateProfileRequest.h"
#include "Persistance/Core/Topic.h"
#include "Persistance/Core/User.h"
#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APIUser.h"
#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Publisher.h"
#include "Presentation/Common/ButtonState.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Navigation/ScreenCoreEnvironment.h"
#include "Presentation/Photos/PhotoActionSheet.h"
#include "Presentation/Photos/PickedPhotoUpload.h"
#include "Presentation/Profile/ProfileViewModel.h"
#include "Presentation/Profile/ProfileViewOutput.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class CoreDataService;
class FilesAPIProvider;
class KeychainUnlocking;
class NetworkError;
class ProfileViewInput;
class ProileDataComposable;
class Scheduler;
class TopicsAPIProvider;
class TopicsDataComposable;
class TopicsProvider;
class UsersAPIProvider;
template <class>
class APIDataUpdatable;

/// The logic of the account holder's profile: it follows the stored user and the joined topics,
/// saves a new nickname and avatar, and switches each joined topic's notifications. The save
/// item shows only for a changed profile and is enabled only for a valid one; the core takes a
/// save only then. Built with `std::make_shared`; every stream value, request completion and
/// failure action holds it weakly and does nothing once it is gone.
class ProfileCore final : public BaseTransitionPresenter,
                          public ProfileViewOutput,
                          public std::enable_shared_from_this<ProfileCore> {
public:
    struct Collaborators {
        std::shared_ptr<UsersAPIProvider> usersAPIProvider;
        std::shared_ptr<TopicsAPIProvider> topicsAPIProvider;
        std::shared_ptr<FilesAPIProvider> filesAPIProvider;
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        /// The account holder's stored record: a list of at most one.
        Publisher<QList<User>> usersPublisher;
        std::shared_ptr<const APIDataUpdatable<APIUser>> usersDataProvider;
        /// The joined topics that are not deleted, newest content first.
        Publisher<QList<Topic>> topicsPublisher;
        std::shared_ptr<const TopicsProvider> topicsDataProvider;
        CoreDataService* storage = nullptr;
        std::shared_ptr<const ProileDataComposable> profileDataComposable;
        std::shared_ptr<const TopicsDataComposable> topicsDataComposable;
        /// Asked to open before a new nickname goes out, since the keychain keeps it as the
        /// member's user id; the library's keychain when none.
        KeychainUnlocking* keychain = nullptr;
    };

    using Environment = ScreenCoreEnvironment;

    ProfileCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, Collaborators collaborators,
                Environment environment);
    ~ProfileCore() override;

    void setView(const std::shared_ptr<ProfileViewInput>& view);

    // ProfileViewOutput
    ProfileViewModel& viewModel() override { return viewModel_; }
    void viewDidLoad() override;
    void updateTextInputModel(const ProfileITextInputTableCellModel& model) override;
    void addPhotoDidTapped(QPointer<QWidget> anchor) override;
    void notificationSwitchDidChnaged(qint64 topicId, bool isMuted) override;

    /// The save item's action.
    void saveProfileButtonTapped();

    // The photo sheet's choices and the pickers' results.
    /// A photo taken, chosen from the library or from a file: it uploads at once.
    void photoPicked(const std::shared_ptr<const QImage>& image);
    /// A picked file that does not read as a photo: said in an alert.
    void photoUnreadable();
    /// The sheet's delete: the picked photo goes, the stored one shows again.
    void pickedPhotoDeleted();

private:
    // State and the store.
    void bind();
    void setupTransitionHandler();
    void assignUserData(const APIUser& user);
    void assignTopicsData(const QList<APITopic>& topics);
    ButtonState getButtonState(const QList<ProfileITextInputTableCellModel>& textInputCellModels,
                               const std::optional<AvatarModel>& avatarModel) const;
    bool isNewUpdateModel(const ProfileITextInputTableCellModel& nameCellModel, const AvatarModel& avatarModel) const;
    static bool isValidUpdateModel(const ProfileITextInputTableCellModel& nameCellModel,
                                   const AvatarModel& avatarModel);
    void configureStateSaveProfileButton(ButtonState state);
    std::optional<LocalAvatarModel> localAvatar() const;
    void setLocalAvatar(std::optional<LocalAvatarModel> avatar);

    // Actions.
    void updateProfile();
    void sendProfile(const UpdateProfileRequest& request);
    void profileUpdateFailed(const QString& sent, const NetworkError& error);
    /// Marks `nickname` taken on the nickname row, while the row still holds it.
    void configureTextInputCellErrorName(const QString& nickname);
    void changeMuted(qint64 topicId, bool muted);
    void mutedAnswered(qint64 topicId, bool muted, bool success);
    void revertNotificationSwitches();
    std::shared_ptr<APIFailureHandable> failureHandler(std::function<void()> afterAlert = {}) const;

    std::shared_ptr<ProfileViewInput> view() const { return view_.lock(); }

    std::weak_ptr<ProfileViewInput> view_;
    ProfileViewModel viewModel_;
    std::optional<APIUser> currentUser_;
    Collaborators collaborators_;
    Scheduler& scheduler_;
    FailureHandlerFactory failureHandlers_;
    std::shared_ptr<PickedPhotoUpload> photoUpload_;
    /// The save item's last state, applied again once the item is placed.
    ButtonState saveButtonState_ = ButtonState::hidden;
    /// A save is under way; a retry after a renewed session runs without the spinner, so the
    /// save item can be tapped meanwhile.
    bool saving_ = false;
    CancellableBag cancellables_;
};

} // namespace vimble
