// The topic actions of the topics core: the sheet, its requests and their store writes.

#include "API/ReportsAPIProvider.h"
#include "API/TopicsAPIProvider.h"
#include "Common/AccentColor.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Topics/ShareActivityViewControllerService.h"
#include "Presentation/Topics/TopicActionsAlertControllerService.h"
#include "Presentation/Topics/TopicsCore.h"
#include "Presentation/Topics/TopicsStoreWriter.h"
#include "Presentation/Topics/TopicsViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

void TopicsCore::moreInfoTopicDidTapped(qint64 topicId, QPointer<QWidget> anchor)
{
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container)
        return;
    const auto topic = fetchTopic(topicId);
    if (!topic)
        return;
    sheetTopic_ = topic;
    collaborators_.topicActionsACService->showAlert(
        *container, TopicActionConfigureModel { topic->id, topic->joined, topic->muted, topic->reported }, anchor);
}

void TopicsCore::didSelectAction(TopicActionSheetType type, qint64 topicId)
{
    if (!sheetTopic_ || sheetTopic_->id != topicId)
        return;
    const APITopic topic = *sheetTopic_;
    switch (type) {
    case TopicActionSheetType::subscribe:
        jointToTopic(topic);
        break;
    case TopicActionSheetType::unsubscribe:
        leaveFromTopic(topic);
        break;
    case TopicActionSheetType::mute:
        muteTopic(topic);
        break;
    case TopicActionSheetType::unmute:
        unmuteTopic(topic);
        break;
    case TopicActionSheetType::share:
        presentShareController();
        break;
    case TopicActionSheetType::report:
        reportTopic(topic);
        break;
    case TopicActionSheetType::cancel:
        break;
    }
}

std::shared_ptr<APIFailureHandable> TopicsCore::actionFailureHandler() const
{
    if (auto view = this->view())
        view->startSpinner();
    return failureHandlers_.make(view_, std::make_shared<ViewAlertAction>(view_));
}

void TopicsCore::jointToTopic(const APITopic& topic)
{
    APITopic joined = topic;
    joined.joined = true;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->joinTopic(JoinTopicRequest { topic.id, std::nullopt }, actionFailureHandler(),
                                                [weak, joined](const APIJoinedToTopic& answer) {
                                                    if (auto self = weak.lock())
                                                        self->actionAnswered(joined, answer.success, 1, false);
                                                });
}

void TopicsCore::leaveFromTopic(const APITopic& topic)
{
    APITopic left = topic;
    left.joined = false;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->leaveTopic(DefaultTopicRequest { topic.id }, actionFailureHandler(),
                                                 [weak, left](const APIJoinedToTopic& answer) {
                                                     if (auto self = weak.lock())
                                                         self->actionAnswered(left, answer.success, -1, false);
                                                 });
}

void TopicsCore::muteTopic(const APITopic& topic)
{
    APITopic muted = topic;
    muted.muted = true;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->muteTopic(DefaultTopicRequest { topic.id }, actionFailureHandler(),
                                                [weak, muted](const APIMuteUnmuteTopic& answer) {
                                                    if (auto self = weak.lock())
                                                        self->actionAnswered(muted, answer.success, std::nullopt, false);
                                                });
}

void TopicsCore::unmuteTopic(const APITopic& topic)
{
    APITopic unmuted = topic;
    unmuted.muted = false;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->unmuteTopic(
        DefaultTopicRequest { topic.id }, actionFailureHandler(), [weak, unmuted](const APIMuteUnmuteTopic& answer) {
            if (auto self = weak.lock())
                self->actionAnswered(unmuted, answer.success, std::nullopt, false);
        });
}

void TopicsCore::reportTopic(const APITopic& topic)
{
    APITopic reported = topic;
    reported.reported = true;
    ReportTopicRequest request;
    request.chatId = topic.id;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.reportsAPIProvider->reportTopic(request, actionFailureHandler(),
                                                   [weak, reported](const APIReports& answer) {
                                                       if (auto self = weak.lock())
                                                           self->actionAnswered(reported, answer.success, std::nullopt,
                                                                                true);
                                                   });
}

void TopicsCore::actionAnswered(const APITopic& changed, bool success, std::optional<qint64> subscribedOffsetChange,
                                bool reported)
{
    auto view = this->view();
    if (view)
        view->stopSpinner();
    if (!success) {
        if (view)
            view->showAlert(NetworkError::somethingWasWrong());
        return;
    }
    if (subscribedOffsetChange)
        collaborators_.appCache->incrementIntegerForKey(AppCache::Offsets::subscribedTopicsOffset,
                                                         *subscribedOffsetChange);
    // The lists follow the store.
    writer_->writeTopic(changed);
    if (reported && view)
        view->showAlert(QString(), localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess));
}

void TopicsCore::presentShareController()
{
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container)
        return;
    collaborators_.shareActivityService->showActivityView(
        *container, ShareActivityModel { QStringLiteral("Something..."), nullptr, std::nullopt });
}

} // namespace vimble
