#pragma once

#include "Persistance/Core/Topic.h"
#include "Persistance/Models/APITopic.h"
#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Publisher.h"
#include "Presentation/Navigation/BaseTransitionPresenter.h"
#include "Presentation/Navigation/ScreenCoreEnvironment.h"
#include "Presentation/Photos/PhotoActionSheet.h"
#include "Presentation/Photos/PickedPhotoUpload.h"
#include "Presentation/TopicSettings/TopicSettingsViewModel.h"
#include "Presentation/TopicSettings/TopicSettingsViewOutput.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class AppCache;
class CoreDataService;
class FilesAPIProvider;
class ReportsAPIProvider;
class Scheduler;
class ShareActivityViewControllerService;
class TopicsAPIProvider;
class TopicsDataComposable;
class TopicsProvider;
class TopicSettingsDataComposable;
class TopicSettingsViewInput;

/// The logic of a topic's settings: it follows the stored topic, lets the topic's holder change
/// its title and photo, and lets every user subscribe, leave, mute, share and report. Only the
/// holder's actions check the holder: anyone else's title and photo changes are refused.
/// Built with `std::make_shared`; every stream value, request completion and failure action
/// holds it weakly and does nothing once it is gone.
class TopicSettingsCore final : public BaseTransitionPresenter,
                                public TopicSettingsViewOutput,
                                public std::enable_shared_from_this<TopicSettingsCore> {
public:
    struct Collaborators {
        std::shared_ptr<TopicsAPIProvider> topicsAPIProvider;
        std::shared_ptr<FilesAPIProvider> filesAPIProvider;
        std::shared_ptr<ReportsAPIProvider> reportsAPIProvider;
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        /// The stored topic: a list of at most one.
        Publisher<QList<Topic>> topicsPublisher;
        std::shared_ptr<const TopicsProvider> topicsDataProvider;
        CoreDataService* storage = nullptr;
        std::shared_ptr<const TopicSettingsDataComposable> topicsSettingsDataComposable;
        std::shared_ptr<const TopicsDataComposable> topicsDataComposable;
        std::shared_ptr<ShareActivityViewControllerService> shareActivityService;
        AppCache* appCache = nullptr;
    };

    using Environment = ScreenCoreEnvironment;

    TopicSettingsCore(std::weak_ptr<TransitionHandlerProtocol> transitionHandler, Collaborators collaborators,
                      Environment environment);
    ~TopicSettingsCore() override;

    void setView(const std::shared_ptr<TopicSettingsViewInput>& view);

    // TopicSettingsViewOutput
    TopicSettingsViewModel& viewModel() override { return viewModel_; }
    void viewDidLoad() override;
    void addPhotoDidTapped(QPointer<QWidget> anchor) override;
    void topicNameChanged(const std::optional<QString>& name) override;
    void settingsSwitchDidChanged(TopicSettingsCellType type, bool isEnabled) override;
    void didSelectTableRow(const IndexPath& indexPath) override;
    void dismissDidTapped() override;
    void subscribeTopicButtonTapped() override;
    void updateTopicTapped() override;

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
    void assignTopicData(const APITopic& topic);
    bool isNewUpdateModel(const TopicEditTableCellModel& model) const;
    static bool isValidUpdateModel(const TopicEditTableCellModel& model);
    bool isTopicHolder() const { return viewModel_.sectionsCellModels.topicEditCell->isTopicHolder; }
    std::optional<LocalAvatarModel> localAvatar() const;
    void setLocalAvatar(std::optional<LocalAvatarModel> avatar);
    void setSettingsRows(const APITopic& topic);

    // Actions.
    void updateTopic(const APITopic& topic, const QString& title, std::optional<qint64> avatarId);
    void topicUpdated(const APITopic& saved, const std::shared_ptr<const QImage>& savedPhoto);
    void changeSubscription(bool join);
    void subscriptionAnswered(bool join, bool success);
    void changeMuted(bool muted);
    void mutedAnswered(bool muted, bool success);
    void revertNotificationsSwitch();
    void reportTopic();
    void reportAnswered(bool success);
    void presentShareController();
    void writeTopic(const APITopic& topic) const;
    /// Applies `change` to the freshest record of the topic and stores it.
    void changeTopic(const std::function<void(APITopic&)>& change) const;
    std::shared_ptr<APIFailureHandable> failureHandler(std::function<void()> afterAlert = {}) const;

    std::shared_ptr<TopicSettingsViewInput> view() const { return view_.lock(); }

    std::weak_ptr<TopicSettingsViewInput> view_;
    TopicSettingsViewModel viewModel_;
    std::optional<APITopic> currentTopic_;
    Collaborators collaborators_;
    Scheduler& scheduler_;
    FailureHandlerFactory failureHandlers_;
    std::shared_ptr<PickedPhotoUpload> photoUpload_;
    /// From done until its request has ended, also while a renewed session sends it again: each
    /// keystroke meanwhile makes the edit valid again, but a second update must not go out.
    bool updating_ = false;
    CancellableBag cancellables_;
};

} // namespace vimble
