// The user's actions on the topic settings: photo, title, done, subscribe, notifications, share,
// report and cancel, with their requests and store writes.

#include "API/ReportsAPIProvider.h"
#include "API/TopicsAPIProvider.h"
#include "Common/NetworkError.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Models/TopicsProvider.h"
#include "Presentation/Navigation/AlertFailureHandler.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"
#include "Presentation/TopicRecords/StoredTopicRecord.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"
#include "Presentation/TopicSettings/TopicSettingsTableSection.h"
#include "Presentation/TopicSettings/TopicSettingsViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

// All of the core's requests send their failures through this handler. The view is held weakly,
// and afterAlert is how each caller resets its own button or switch once the alert has been shown.
std::shared_ptr<APIFailureHandable> TopicSettingsCore::failureHandler(std::function<void()> afterAlert) const
{
    return alertFailureHandler(failureHandlers_, view_, std::move(afterAlert));
}

// The write goes into the store that topicsPublisher watches, so the change returns to
// assignTopicData later, after the 500 ms throttle.
void TopicSettingsCore::writeTopic(const APITopic& topic) const
{
    collaborators_.topicsDataProvider->update(TopicUpdate { topic, topic.authorId }, *collaborators_.storage);
}

// Callers must make sure currentTopic_ is set; every answer handler checks it before calling.
void TopicSettingsCore::changeTopic(const std::function<void(APITopic&)>& change) const
{
    // The store's record, not the one shown: another action's write may not have come back through
    // the stream yet, and writing the shown copy would undo it.
    APITopic record = storedTopicRecord(*collaborators_.topicsDataProvider, *collaborators_.storage,
                                        *collaborators_.topicsDataComposable, currentTopic_->id)
                          .value_or(*currentTopic_);
    // For example, if mute succeeds and a report succeeds before the muted write has come back,
    // the report starts from the store's muted record, so the mute is kept. If the store has no
    // record, the shown topic is used instead.
    change(record);
    writeTopic(record);
}

// Only the topic's holder gets the sheet, and only when the screen sits inside a
// BaseNavigationController and a sheet was supplied.
void TopicSettingsCore::addPhotoDidTapped(QPointer<QWidget> anchor)
{
    if (!isTopicHolder())
        return;
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container || !collaborators_.photoActionSheet)
        return;
    // Only a photo picked here can be deleted; the topic's stored photo cannot.
    collaborators_.photoActionSheet(*container, localAvatar().has_value(), anchor);
}

// The upload writes its progress and the uploaded photo's id into the row through its slot. Each
// of those changes alters avatarModel, so the table rebuilds.
void TopicSettingsCore::photoPicked(const std::shared_ptr<const QImage>& image)
{
    if (isTopicHolder())
        photoUpload_->start(image);
}

void TopicSettingsCore::photoUnreadable()
{
    if (auto view = view_.lock())
        view->showAlert(NetworkError::somethingWasWrong());
}

// The row's new avatarModel rebuilds the table and recomputes edit mode. If the title still
// matches the stored one, done goes away.
void TopicSettingsCore::pickedPhotoDeleted()
{
    setLocalAvatar(std::nullopt);
}

// The whole row is assigned back so its publisher fires. The avatar is unchanged, so the table is
// not rebuilt, but edit mode is still reassessed. With "Cats" stored, typing "Cats!" makes the
// edit new and valid, while clearing the title keeps it new but invalid.
void TopicSettingsCore::topicNameChanged(const std::optional<QString>& name)
{
    if (!isTopicHolder())
        return;
    TopicEditTableCellModel row = viewModel_.sectionsCellModels.topicEditCell.value();
    row.topicName = name;
    viewModel_.sectionsCellModels.topicEditCell = row;
}

void TopicSettingsCore::updateTopicTapped()
{
    // Prevents a second update while the first one is still in flight.
    if (updating_)
        return;
    if (auto view = this->view())
        view->applyTableData();
    const TopicEditTableCellModel row = viewModel_.sectionsCellModels.topicEditCell.value();
    // Done shows only for the holder's valid edit; the core takes no other.
    if (!currentTopic_ || !row.isTopicHolder || !isNewUpdateModel(row) || !isValidUpdateModel(row))
        return;
    // Validity needs a picked photo to have its id, so this is nullopt only when no photo was
    // picked.
    const auto& photo = row.avatarModel.localAvatarModel;
    updateTopic(*currentTopic_, *row.topicName, photo ? photo->id : std::nullopt);
}

void TopicSettingsCore::updateTopic(const APITopic& topic, const QString& title, std::optional<qint64> avatarId)
{
    // Cleared again on success or, after the alert, on failure.
    updating_ = true;
    if (auto view = this->view())
        view->updateButton(ShakeButtonState::loading, TopicSettingsShakeButtonType::done, {});
    const auto& photo = localAvatar();
    // The picked image at the moment of sending, kept so topicUpdated can tell whether the row
    // still shows that same image.
    std::shared_ptr<const QImage> savedPhoto = avatarId && photo ? photo->image : nullptr;
    std::weak_ptr<TopicSettingsCore> weak = weak_from_this();
    auto handler = failureHandler([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->updating_ = false;
        if (auto view = self->view())
            view->updateButton(ShakeButtonState::error, TopicSettingsShakeButtonType::done, {});
    });
    collaborators_.topicsAPIProvider->updateTopic(UpdateTopicRequest { topic.id, title, std::nullopt, avatarId },
                                                  std::move(handler), [weak, savedPhoto](const APITopic& saved) {
                                                      if (auto self = weak.lock())
                                                          self->topicUpdated(saved, savedPhoto);
                                                  });
}

void TopicSettingsCore::topicUpdated(const APITopic& saved, const std::shared_ptr<const QImage>& savedPhoto)
{
    // The saved topic is stored, and it comes back through the stream to become currentTopic_ and
    // the row's title.
    updating_ = false;
    writeTopic(saved);
    if (auto view = this->view())
        view->updateButton(ShakeButtonState::success, TopicSettingsShakeButtonType::done, {});
    // The saved photo is the topic's own now: it leaves the row, which shows it from the service,
    // so edit mode can end. A photo picked since stays.
    const auto photo = localAvatar();
    // This compares pointers. If the holder picked another photo after tapping done, the pointer
    // differs and that photo stays pending.
    if (!savedPhoto || !photo || photo->image != savedPhoto)
        return;
    TopicEditTableCellModel row = viewModel_.sectionsCellModels.topicEditCell.value();
    row.avatarModel.localAvatarModel.reset();
    // Shows the uploaded photo from the service right away, without waiting for the store round
    // trip.
    row.avatarModel.imageUrl = saved.avatarUrl;
    viewModel_.sectionsCellModels.topicEditCell = row;
}

void TopicSettingsCore::subscribeTopicButtonTapped()
{
    if (!currentTopic_)
        return;
    // The state shown decides, not the stored flag, which may lag behind a confirmed answer.
    changeSubscription(viewModel_.subscribedState.value() == TopicSubscribedState::unsubscribed);
}

// Both requests answer with the same kind of result, so a single completion handles join and
// leave.
void TopicSettingsCore::changeSubscription(bool join)
{
    if (auto view = this->view())
        view->updateButton(ShakeButtonState::loading, TopicSettingsShakeButtonType::subscribe, {});
    std::weak_ptr<TopicSettingsCore> weak = weak_from_this();
    auto handler = failureHandler([weak] {
        auto self = weak.lock();
        if (auto view = self ? self->view() : nullptr)
            view->updateButton(ShakeButtonState::error, TopicSettingsShakeButtonType::subscribe, {});
    });
    auto completion = [weak, join](const APIJoinedToTopic& answer) {
        if (auto self = weak.lock())
            self->subscriptionAnswered(join, answer.success);
    };
    if (join)
        collaborators_.topicsAPIProvider->joinTopic(JoinTopicRequest { currentTopic_->id, std::nullopt },
                                                    std::move(handler), std::move(completion));
    else
        collaborators_.topicsAPIProvider->leaveTopic(DefaultTopicRequest { currentTopic_->id }, std::move(handler),
                                                     std::move(completion));
}

// A request that fails goes through the failure handler. Here, an answer with success set to false
// gets the error state and an alert.
void TopicSettingsCore::subscriptionAnswered(bool join, bool success)
{
    auto view = this->view();
    if (!currentTopic_ || !success) {
        if (view) {
            view->updateButton(ShakeButtonState::error, TopicSettingsShakeButtonType::subscribe, {});
            view->showAlert(NetworkError::somethingWasWrong());
        }
        return;
    }
    // Joining adds 1 to the subscribed-topics offset, and leaving subtracts 1.
    collaborators_.appCache->incrementIntegerForKey(AppCache::Offsets::subscribedTopicsOffset, join ? 1 : -1);
    // When the stored joined flag comes back through the stream, setSettingsRows adds or removes
    // the notifications row.
    changeTopic([join](APITopic& topic) { topic.joined = join; });
    if (view)
        view->updateButton(ShakeButtonState::success, TopicSettingsShakeButtonType::subscribe, {});
    viewModel_.subscribedState = join ? TopicSubscribedState::subscribed : TopicSubscribedState::unsubscribed;
}

void TopicSettingsCore::settingsSwitchDidChanged(TopicSettingsCellType type, bool isEnabled)
{
    // Only the notifications switch does anything. A switch that is on means the topic is not
    // muted.
    if (type != TopicSettingsCellType::notifications || !currentTopic_)
        return;
    changeMuted(!isEnabled);
}

void TopicSettingsCore::changeMuted(bool muted)
{
    if (auto view = this->view())
        view->startSpinner();
    std::weak_ptr<TopicSettingsCore> weak = weak_from_this();
    // A failed request puts the switch back after its alert.
    auto handler = failureHandler([weak] {
        if (auto self = weak.lock())
            self->revertNotificationsSwitch();
    });
    auto completion = [weak, muted](const APIMuteUnmuteTopic& answer) {
        if (auto self = weak.lock())
            self->mutedAnswered(muted, answer.success);
    };
    const DefaultTopicRequest request { currentTopic_->id };
    if (muted)
        collaborators_.topicsAPIProvider->muteTopic(request, std::move(handler), std::move(completion));
    else
        collaborators_.topicsAPIProvider->unmuteTopic(request, std::move(handler), std::move(completion));
}

void TopicSettingsCore::mutedAnswered(bool muted, bool success)
{
    auto view = this->view();
    if (view)
        view->stopSpinner();
    // On success only the store changes, and the rows follow it when the record returns through
    // the stream.
    if (currentTopic_ && success) {
        changeTopic([muted](APITopic& topic) { topic.muted = muted; });
        return;
    }
    if (view)
        view->showAlert(NetworkError::somethingWasWrong());
    revertNotificationsSwitch();
}

// Because nothing was written, redrawing from the rows puts the switch back where it was.
void TopicSettingsCore::revertNotificationsSwitch()
{
    // The rows hold the stored flag; the switch goes back to it, not to what the user asked.
    if (auto view = this->view())
        view->reloadTableData();
}

void TopicSettingsCore::didSelectTableRow(const IndexPath& indexPath)
{
    // An unknown section number, or a tap before the topic has arrived, is ignored.
    const auto section = topicSettingsTableSectionFromRawValue(indexPath.section);
    if (!section || !currentTopic_)
        return;
    const auto& cells = viewModel_.sectionsCellModels;
    switch (*section) {
    case TopicSettingsTableSection::topicEdit:
        break;
    case TopicSettingsTableSection::settings:
        // The row index is checked against the list, and only the share row acts on a tap, since
        // the notifications row works through its switch.
        if (indexPath.row >= 0 && indexPath.row < cells.topicSettingsCells.size()
            && cells.topicSettingsCells.at(indexPath.row).type == TopicSettingsCellType::share)
            presentShareController();
        break;
    case TopicSettingsTableSection::report:
        // A reported topic has no report row to tap.
        if (cells.topicReportCell)
            reportTopic();
        break;
    }
}

void TopicSettingsCore::presentShareController()
{
    // Sharing needs a BaseNavigationController container to present from; without one, nothing
    // happens.
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container || !collaborators_.shareActivityService)
        return;
    collaborators_.shareActivityService->showActivityView(
        *container, ShareActivityModel { QStringLiteral("Something..."), nullptr, std::nullopt });
}

void TopicSettingsCore::reportTopic()
{
    if (auto view = this->view())
        view->startSpinner();
    ReportTopicRequest request;
    // The topic's id travels as the report's chatId.
    request.chatId = currentTopic_->id;
    std::weak_ptr<TopicSettingsCore> weak = weak_from_this();
    collaborators_.reportsAPIProvider->reportTopic(request, failureHandler(), [weak](const APIReports& answer) {
        if (auto self = weak.lock())
            self->reportAnswered(answer.success);
    });
}

void TopicSettingsCore::reportAnswered(bool success)
{
    auto view = this->view();
    if (view)
        view->stopSpinner();
    if (!currentTopic_ || !success) {
        if (view)
            view->showAlert(NetworkError::somethingWasWrong());
        return;
    }
    // Once the reported flag returns through the stream, setSettingsRows drops the report row, so
    // the topic cannot be reported twice from this screen.
    changeTopic([](APITopic& topic) { topic.reported = true; });
    if (view)
        view->showAlert(QString(), localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess));
}

void TopicSettingsCore::dismissDidTapped()
{
    // Closes the screen's own container with animation.
    if (auto handler = transitionHandler())
        handler->dismiss(true);
}

} // namespace vimble
