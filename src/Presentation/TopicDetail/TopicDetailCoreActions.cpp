/*
 * The user's actions on single messages of the thread: sending and editing from the input bar,
 * liking, deleting, reporting, copying, and opening replies or the topic's settings. Each action
 * finds its message by id among the loaded ones, calls the service, and on success applies its
 * change through changeMessage. That call edits the loaded row and the stored record together and
 * marks the id as changed here, so an answer to a read sent earlier holds it back. The send button
 * and the per-message like table stop a second run while one is under way. Callbacks hold the core
 * weakly and do nothing once it is gone.
 */
#include "Presentation/TopicDetail/TopicDetailCore.h"

#include "API/MessagesAPIProvider.h"
#include "API/ReportsAPIProvider.h"
#include "Common/FoundationExtensions.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandable.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/MessageType.h"
#include "Presentation/Messages/MessagesDataComposable.h"
#include "Presentation/Messages/WhenSucceeded.h"
#include "Presentation/Navigation/BaseNavigationController.h"
#include "Presentation/TopicDetail/TopicDetailViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

// A linear scan of the loaded list; the first message with the id wins. Its copy and index hold
// only until messages_ is next replaced, so callers use them at once.
std::optional<TopicDetailCore::FoundMessage> TopicDetailCore::findMessage(qint64 id) const
{
    for (qsizetype index = 0; index < messages_.size(); ++index) {
        if (messages_.at(index).id == id)
            return FoundMessage { index, messages_.at(index) };
    }
    return std::nullopt;
}

void TopicDetailCore::sendMessageButtonTapped()
{
    // While a send or a save is under way, another tap does nothing.
    if (sendButton_.isRunning())
        return;
    // A new message is sent from the input text; otherwise the text saves the edited message.
    if (viewModel_.messageInputViewMode->isNew()) {
        sendMessage(*viewModel_.inputText);
        return;
    }
    // The edited message by its id: the list may have moved or dropped it since the edit began.
    const std::optional<qint64> edited = editSession_.messageId();
    const std::optional<FoundMessage> found = edited ? findMessage(*edited) : std::nullopt;
    // When the edited message is no longer loaded, the tap does nothing and edit mode stays.
    if (found)
        updateMessage(found->message, *viewModel_.inputText);
}

void TopicDetailCore::sendMessage(const QString& text)
{
    // The send button shows only while there is text.
    if (text.isEmpty())
        return;
    const std::weak_ptr<TopicDetailCore> weak = weak_from_this();
    auto action = sendButton_.start(view_);
    dependencies_.messagesAPIProvider->createMessage(
        CreateMessageRequest(topic_.id, MessageType::text, text), failureHandler(std::move(action)),
        [weak, text, sentFrom = *viewModel_.currentFilter](const APIMessage& created) {
            auto core = weak.lock();
            if (!core)
                return;
            // Stored before the thread restarts, so the new message is in its first publication.
            core->updateMessageOnDatabase(created);
            // The thread restarts newest first to show the message, unless the user has since
            // picked another filter or begun an edit, which a restart would end.
            const bool restart = core->viewModel_.messageInputViewMode->isNew()
                && *core->viewModel_.currentFilter == sentFrom;
            // Example: sent under top, then my picked before the answer: sentFrom is top, the
            // current filter is my, so nothing restarts and no scroll follows.
            if (restart)
                core->viewModel_.currentFilter = FilterMessagesType::newest;
            core->editSession_.sent(text);
            core->sendButton_.finish(core->view_);
            if (restart) {
                // Delayed by scrollAfterSendDelay, and the core and view are looked up again,
                // since either may be gone by then.
                core->scheduler_.postAfter(scrollAfterSendDelay, [weak] {
                    auto strong = weak.lock();
                    if (!strong)
                        return;
                    if (auto view = strong->view_.lock())
                        view->scrollToTopMessage();
                });
            }
            // The sound plays on every successful send, whether the thread restarted or not.
            core->environment_.playSentSound();
        });
}

void TopicDetailCore::updateMessage(const APIMessage& message, const QString& newText)
{
    const std::weak_ptr<TopicDetailCore> weak = weak_from_this();
    // On failure edit mode and the text stay, so the user can try again.
    auto action = sendButton_.start(view_);
    const qint64 id = message.id;
    dependencies_.messagesAPIProvider->updateMessage(
        UpdateMessageRequest { topic_.id, id, newText }, failureHandler(action),
        whenSucceeded<APIMessageActionResult, TopicDetailCore>(weak, action, [id, newText](TopicDetailCore& core) {
            core.sendButton_.finish(core.view_);
            core.editSession_.saved(id, newText);
            // Only the content is replaced, so likes or flags changed meanwhile are kept.
            core.changeMessage(id, [&newText](APIMessage& edited) { edited.content = newText; });
        }));
}

void TopicDetailCore::likeButtonTapped(qint64 id, bool isLiked)
{
    // One like or unlike per message at a time: the running one decides what the message shows.
    if (likeRequests_.contains(id))
        return;
    // A message that is not loaded is ignored.
    const std::optional<FoundMessage> found = findMessage(id);
    if (found)
        likeUnlikeMessage(found->message, isLiked);
}

void TopicDetailCore::likeUnlikeMessage(const APIMessage& message, bool isLiked)
{
    const qint64 id = message.id;
    const bool wasLiked = message.liked;
    const qint64 oldCount = message.likesCount;
    // Example: liking at 4 gives 5; unliking at 0 gives max(-1, 0) = 0, so the count never goes
    // below zero.
    const qint64 newCount = isLiked ? oldCount + 1 : std::max<qint64>(oldCount - 1, 0);
    // Shown at once; put back when the service refuses.
    changeMessage(id, [isLiked, newCount](APIMessage& liked) {
        liked.liked = isLiked;
        liked.likesCount = newCount;
    });

    const std::weak_ptr<TopicDetailCore> weak = weak_from_this();
    // Restores the values captured before the tap and frees the message for another tap.
    auto revert = [weak, id, wasLiked, oldCount](const NetworkError&) {
        auto core = weak.lock();
        if (!core)
            return;
        core->likeRequests_.remove(id);
        core->changeMessage(id, [wasLiked, oldCount](APIMessage& liked) {
            liked.liked = wasLiked;
            liked.likesCount = oldCount;
        });
    };
    // The revert rides on the alert action handed to the failure handler.
    auto action = std::make_shared<ViewAlertAction>(view_, revert);
    auto completion
        = whenSucceeded<APIMessageActionResult, TopicDetailCore>(weak, action, [id, isLiked](TopicDetailCore& core) {
              core.likeRequests_.remove(id);
              // A read answered before the like took effect may have put the message back meanwhile;
              // writing it again also keeps reads still on their way from doing so.
              core.changeMessage(id, [isLiked](APIMessage& liked) {
                  // Example: liked false at 4 became true at 5 on the tap; if a read put back
                  // false at 4, this sets true at 5 again; if it still shows true, nothing
                  // changes.
                  if (liked.liked == isLiked)
                      return;
                  liked.liked = isLiked;
                  liked.likesCount = isLiked ? liked.likesCount + 1 : std::max<qint64>(liked.likesCount - 1, 0);
              });
          });
    // Marked before sending: a refusal may come back inside the call.
    likeRequests_.emplace(id);
    const LikeUnlikeMessageRequest request { id };
    std::optional<AnyRequestCancellable> handle
        = isLiked ? dependencies_.messagesAPIProvider->likeMessage(request, failureHandler(action), completion)
                  : dependencies_.messagesAPIProvider->unlikeMessage(request, failureHandler(action), completion);
    // A refusal that came back inside the call has already removed the entry through the revert,
    // so the handle is stored only while the like is still running.
    if (likeRequests_.contains(id))
        likeRequests_[id] = std::move(handle);
}

void TopicDetailCore::commentButtonDidTapped(qint64 id)
{
    if (const std::optional<FoundMessage> found = findMessage(id))
        pushToReplies(found->message);
}

void TopicDetailCore::didTappedMessageAction(ContextMenuActionType action, qint64 messageId)
{
    const std::optional<FoundMessage> found = findMessage(messageId);
    if (!found)
        return;
    const APIMessage& message = found->message;
    const std::optional<qint64> holder = dependencies_.appCache->accountHolderId();
    // With no account holder the optional compares unequal to any author id, so no message counts
    // as one's own: edit and delete do nothing, and report stays open.
    const bool isOwn = holder == message.authorId;
    switch (action) {
    case ContextMenuActionType::edit:
        // Only one's own messages are offered for editing.
        if (isOwn)
            editSession_.begin(message.id, int(found->index), message.content);
        break;
    case ContextMenuActionType::copy:
        environment_.copyToPasteboard(message.content);
        break;
    case ContextMenuActionType::comment:
        pushToReplies(message);
        break;
    case ContextMenuActionType::delete_:
        if (isOwn)
            deleteMessage(message);
        break;
    case ContextMenuActionType::report:
        if (!isOwn && !message.reported)
            reportMessage(message);
        break;
    }
}

void TopicDetailCore::deleteMessage(const APIMessage& message)
{
    const qint64 id = message.id;
    auto action = std::make_shared<ViewAlertAction>(view_);
    dependencies_.messagesAPIProvider->deleteMessage(
        DeleteMessageRequest { topic_.id, id }, failureHandler(action),
        whenSucceeded<APIMessageActionResult, TopicDetailCore>(weak_from_this(), action, [id](TopicDetailCore& core) {
            // The message is flagged rather than removed, so its row keeps its place; lists
            // holding only deleted messages count as empty for the stub.
            core.changeMessage(id, [](APIMessage& deleted) { deleted.deleted = true; });
            // A deleted message can no longer be saved.
            core.editSession_.end(id);
        }));
}

void TopicDetailCore::reportMessage(const APIMessage& message)
{
    const qint64 id = message.id;
    auto action = std::make_shared<ViewAlertAction>(view_);
    dependencies_.reportsAPIProvider->reportMessage(
        ReportMessageRequest { topic_.id, id }, failureHandler(action),
        whenSucceeded<APIReports, TopicDetailCore>(weak_from_this(), action, [id](TopicDetailCore& core) {
            // The row changes at once: under my and top the store's change never reaches it.
            core.changeMessage(id, [](APIMessage& reported) { reported.reported = true; });
            if (auto view = core.view_.lock())
                view->showAlert(QString(), localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess));
        }));
}

void TopicDetailCore::pushToReplies(const APIMessage& message)
{
    const auto handler = transitionHandler();
    // Without a container or a factory, nothing opens.
    if (!handler || !environment_.makeRepliesScreen)
        return;
    auto screen = environment_.makeRepliesScreen(handler, topic_, message,
                                                 std::weak_ptr<RepliesComposerOutput>(shared_from_this()));
    if (screen)
        handler->pushViewController(std::move(screen), true);
}

void TopicDetailCore::settingsButtonTapped()
{
    presentTopicSettings();
}

void TopicDetailCore::presentTopicSettings()
{
    const auto handler = transitionHandler();
    if (!handler || !environment_.makeTopicSettingsScreen)
        return;
    // The settings screen gets a navigation container of its own, which is what gets presented; a
    // factory that gives no screen leaves nothing shown.
    auto container = std::make_shared<BaseNavigationController>();
    auto screen = environment_.makeTopicSettingsScreen(container, topic_.id);
    if (!screen)
        return;
    container->setViewControllers({ std::move(screen) }, true);
    handler->present(std::move(container), true);
}

void TopicDetailCore::needUpdateMessage(const APIMessage& message)
{
    // The loaded copy is replaced whole by the replies screen's version; the store is not written
    // here.
    if (const std::optional<FoundMessage> found = findMessage(message.id))
        localUpdateMessage(message, found->index);
}

void TopicDetailCore::localUpdateMessage(const APIMessage& updatedMessage, qsizetype index)
{
    // An index outside the loaded list leaves everything as it was.
    if (index < 0 || index >= messages_.size())
        return;
    messages_[index] = updatedMessage;
    const QList<MessageTableCellModel> rows
        = dependencies_.messagesDataComposable->mapToTableCellModels({ updatedMessage }, topic_.authorId, false);
    // The rows are copied, changed at one index and assigned back whole, as assignMessagesData
    // assigns them.
    QList<MessageTableCellModel> models = *viewModel_.messagesCellModels;
    // Here messages_ already holds the new message even when no row is replaced.
    if (rows.isEmpty() || index >= models.size())
        return;
    models[index] = rows.first();
    viewModel_.messagesCellModels = std::move(models);
}

void TopicDetailCore::updateMessageOnDatabase(const APIMessage& message)
{
    // Marked before the write, so updateStorageData holds this message back from answers to reads
    // sent earlier.
    localChanges_.changed(message.id);
    dependencies_.messageDataProvider->update(MessageUpdate { message, topic_.id }, *dependencies_.storage);
}

std::optional<APIMessage> TopicDetailCore::storedMessage(qint64 id) const
{
    const std::optional<Message> stored
        = dependencies_.messageDataProvider->get(*dependencies_.storage, Message::Predicate::id(id), {});
    if (!stored)
        return std::nullopt;
    // None when the store has no such message or the mapping gives no record.
    return elementAt(dependencies_.messagesDataComposable->mapFromDatabase({ *stored }), 0);
}

void TopicDetailCore::changeMessage(qint64 id, const std::function<void(APIMessage&)>& change)
{
    const std::optional<FoundMessage> found = findMessage(id);
    if (found) {
        APIMessage changed = found->message;
        change(changed);
        // The loaded row changes first, so the screen shows the change even when the store has no
        // record.
        localUpdateMessage(changed, found->index);
    }
    // The store's record is the freshest; the loaded one stands in when the store has none.
    std::optional<APIMessage> record = storedMessage(id);
    if (!record && found)
        record = found->message;
    if (!record)
        return;
    // The change runs a second time, on its own copy, so the stored record keeps any fields a
    // refresh brought in and the loaded copy lacks.
    change(*record);
    updateMessageOnDatabase(*record);
}

} // namespace vimble
