// The topic actions of the topics core: the sheet, its requests and their store writes.

#include "API/ReportsAPIProvider.h"
#include "API/TopicsAPIProvider.h"
#include "Common/AccentColor.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/Sharing/ShareActivityViewControllerService.h"
#include "Presentation/TopicRecords/StoredTopicRecord.h"
#include "Presentation/Topics/TopicActionsAlertControllerService.h"
#include "Presentation/Topics/TopicsCore.h"
#include "Presentation/Topics/TopicsStoreWriter.h"
#include "Presentation/Topics/TopicsViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

// Opens the action sheet only when the screen sits in a navigation controller and `fetchTopic`
// finds the topic; otherwise the tap does nothing. The topic found is kept in `sheetTopic_`, and
// the sheet's choice later comes back through `didSelectAction`.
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
    // A choice is dropped when no sheet topic is held or its id differs. For example, a sheet for
    // topic 7 answered after `sheetTopic_` became topic 9 does nothing. `register_` also resets
    // `sheetTopic_`, so a choice made across a new registration is dropped too.
    if (!sheetTopic_ || sheetTopic_->id != topicId)
        return;
    // The requests capture this copy, not the member, so a sheet opened later for another topic
    // cannot change what an answer writes.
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
    // Cancel sends nothing and leaves `sheetTopic_` as it is.
    case TopicActionSheetType::cancel:
        break;
    }
}

// Each topic action calls this once, just before its request goes out, so the spinner starts here;
// `actionAnswered` stops it. The failure handler holds the view weakly and reports errors through
// an alert.
std::shared_ptr<APIFailureHandable> TopicsCore::actionFailureHandler() const
{
    if (auto view = this->view())
        view->startSpinner();
    return failureHandlers_.make(view_, std::make_shared<ViewAlertAction>(view_));
}

void TopicsCore::jointToTopic(const APITopic& topic)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    // The writer's mark is taken when the request is sent. The answer compares it in
    // `actionAnswered` to learn whether the store has forgotten that member since.
    collaborators_.topicsAPIProvider->joinTopic(
        JoinTopicRequest { topic.id, std::nullopt }, actionFailureHandler(),
        [weak, topic, sent = writer_->mark()](const APIJoinedToTopic& answer) {
            if (auto self = weak.lock())
                self->actionAnswered(topic, sent, [](APITopic& t) { t.joined = true; }, answer.success, 1, false);
        });
}

void TopicsCore::leaveFromTopic(const APITopic& topic)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->leaveTopic(
        DefaultTopicRequest { topic.id }, actionFailureHandler(),
        [weak, topic, sent = writer_->mark()](const APIJoinedToTopic& answer) {
            if (auto self = weak.lock())
                self->actionAnswered(topic, sent, [](APITopic& t) { t.joined = false; }, answer.success, -1, false);
        });
}

void TopicsCore::muteTopic(const APITopic& topic)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->muteTopic(
        DefaultTopicRequest { topic.id }, actionFailureHandler(),
        [weak, topic, sent = writer_->mark()](const APIMuteUnmuteTopic& answer) {
            if (auto self = weak.lock())
                self->actionAnswered(topic, sent, [](APITopic& t) { t.muted = true; }, answer.success, std::nullopt,
                                     false);
        });
}

void TopicsCore::unmuteTopic(const APITopic& topic)
{
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.topicsAPIProvider->unmuteTopic(
        DefaultTopicRequest { topic.id }, actionFailureHandler(),
        [weak, topic, sent = writer_->mark()](const APIMuteUnmuteTopic& answer) {
            if (auto self = weak.lock())
                self->actionAnswered(topic, sent, [](APITopic& t) { t.muted = false; }, answer.success, std::nullopt,
                                     false);
        });
}

void TopicsCore::reportTopic(const APITopic& topic)
{
    // The report goes to the reports service with the topic id as `chatId`. It is the only action
    // that passes `reported` as true, which adds a confirmation alert on success.
    ReportTopicRequest request;
    request.chatId = topic.id;
    std::weak_ptr<TopicsCore> weak = weak_from_this();
    collaborators_.reportsAPIProvider->reportTopic(
        request, actionFailureHandler(), [weak, topic, sent = writer_->mark()](const APIReports& answer) {
            if (auto self = weak.lock())
                self->actionAnswered(topic, sent, [](APITopic& t) { t.reported = true; }, answer.success, std::nullopt,
                                     true);
        });
}

void TopicsCore::actionAnswered(const APITopic& topic, const TopicsStoreWriter::Mark& sent,
                                const std::function<void(APITopic&)>& change, bool success,
                                std::optional<qint64> subscribedOffsetChange, bool reported)
{
    // The spinner is stopped first, on every answer that reaches a live core, whatever follows.
    auto view = this->view();
    if (view)
        view->stopSpinner();
    // Done for a member the store has forgotten since: nothing of it is to come back.
    if (!writer_->isCurrentMember(sent))
        return;
    // An unsuccessful answer shows an alert and changes neither the offset nor the store.
    if (!success) {
        if (view)
            view->showAlert(NetworkError::somethingWasWrong());
        return;
    }
    // The offset moves only after both the member check and success have passed, so a stale or
    // failed answer cannot shift paging.
    if (subscribedOffsetChange)
        collaborators_.appCache->incrementIntegerForKey(AppCache::Offsets::subscribedTopicsOffset,
                                                         *subscribedOffsetChange);
    // Only the flag on the store's record: a refresh may have stored a newer title or count since
    // the sheet opened. The lists follow the store.
    APITopic record = storedTopicRecord(*collaborators_.topicsDataProvider, *collaborators_.storage,
                                        *collaborators_.topicsDataComposable, topic.id)
                          .value_or(topic);
    // Only the action's flag is changed on the freshest record; the write then reaches the lists
    // through their store streams.
    change(record);
    writer_->writeTopic(record);
    if (reported && view)
        view->showAlert(QString(), localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess));
}

void TopicsCore::presentShareController()
{
    // Sharing needs a navigation container, like the sheet, and always shares the same fixed text
    // whichever topic the sheet showed.
    auto container = std::dynamic_pointer_cast<BaseNavigationController>(transitionHandler());
    if (!container)
        return;
    collaborators_.shareActivityService->showActivityView(
        *container, ShareActivityModel { QStringLiteral("Something..."), nullptr, std::nullopt });
}

} // namespace vimble
