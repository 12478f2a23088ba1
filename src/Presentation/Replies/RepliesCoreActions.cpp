/*
 * Carries out what the user does on the replies screen: the send button sends a new reply or saves
 * an edit of the parent or a reply, and context-menu actions edit, copy, delete or report. Each
 * request runs under the send button or an alert action and answers through a weak pointer, so no
 * answer reaches a destroyed core. Successful changes go through `changeMessage` or `changeReply`.
 * These start from the store's freshest record and write it back. A parent change also bumps the
 * write counter and replaces `message_` at once, and a reply change is marked in `localChanges_`
 * so older reads cannot overwrite it. The parent's row and the thread are refreshed explicitly
 * through `showParentChange`.
 */
#include "Presentation/Replies/RepliesCore.h"

#include "API/MessagesAPIProvider.h"
#include "API/RepliesAPIProvider.h"
#include "API/ReportsAPIProvider.h"
#include "Common/FoundationExtensions.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandable.h"
#include "Network/ViewAlertAction.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/MessagesProvider.h"
#include "Persistance/Models/MessageType.h"
#include "Persistance/Models/RepliesProvider.h"
#include "Presentation/Messages/MessagesDataComposable.h"
#include "Presentation/Messages/WhenSucceeded.h"
#include "Presentation/Navigation/BarButtonItem.h"
#include "Presentation/Navigation/BarButtonSide.h"
#include "Presentation/Replies/RepliesComposerOutput.h"
#include "Presentation/Replies/RepliesDataComposable.h"
#include "Presentation/Replies/RepliesViewInput.h"
#include "Resources/Localizations.h"

namespace vimble {

// Linear search in `replies_`; the index is the position in that list, so the reply's row is index
// + 1.
std::optional<RepliesCore::FoundReply> RepliesCore::findReply(qint64 id) const
{
    for (qsizetype index = 0; index < replies_.size(); ++index) {
        if (replies_.at(index).id == id)
            return FoundReply { index, replies_.at(index) };
    }
    return std::nullopt;
}

// Compares with the account holder; `appCache` must be set, since it is dereferenced.
bool RepliesCore::isOwn(qint64 authorId) const
{
    return dependencies_.appCache->accountHolderId() == authorId;
}

void RepliesCore::sendMessageButtonTapped()
{
    const QString text = *viewModel_.inputText;
    // The send button shows only while there is text, and takes no tap while a request runs.
    if (sendButton_.isRunning() || text.isEmpty())
        return;
    // New mode sends a reply; an edit of row 0 saves the parent; any other edit saves a reply.
    const MessageInputViewMode mode = *viewModel_.messageInputViewMode;
    if (mode.isNew()) {
        sendReply(text);
        return;
    }
    // The parent always stays on row 0; a reply is found by its id wherever the rows moved it.
    if (mode.messageIndex() == 0) {
        updateMessage(text);
        return;
    }
    // The edit session's id is used rather than the row index, because rows may have shifted since
    // editing began.
    const std::optional<qint64> edited = editSession_.messageId();
    const std::optional<FoundReply> found = edited ? findReply(*edited) : std::nullopt;
    // The reply left the list or was deleted meanwhile: editing ends with a generic alert.
    if (!found || found->reply.deleted) {
        editSession_.end();
        if (auto view = view_.lock())
            view->showAlert(NetworkError::somethingWasWrong());
        return;
    }
    updateReply(found->reply, text);
}

void RepliesCore::didTappedMessageAction(ContextMenuActionType action, qint64 messageId, int row)
{
    // Row 0 acts only when the id is the parent's; any other id there does nothing.
    if (row == 0) {
        if (messageId == message_.id)
            parentAction(action);
        return;
    }
    const std::optional<FoundReply> found = findReply(messageId);
    // A deleted reply shows nothing and offers nothing.
    if (found && !found->reply.deleted)
        replyAction(action, *found);
}

// Edit applies only to the user's own parent, and report only to someone else's unreported one;
// comment and delete do nothing.
void RepliesCore::parentAction(ContextMenuActionType action)
{
    const bool own = isOwn(message_.authorId);
    switch (action) {
    case ContextMenuActionType::edit:
        if (own)
            editSession_.begin(message_.id, 0, message_.content);
        break;
    case ContextMenuActionType::copy:
        environment_.copyToPasteboard(message_.content);
        break;
    case ContextMenuActionType::report:
        if (!own && !message_.reported)
            report(true, message_.id);
        break;
    case ContextMenuActionType::comment:
    case ContextMenuActionType::delete_:
        break;
    }
}

void RepliesCore::replyAction(ContextMenuActionType action, const FoundReply& found)
{
    const APIReply& reply = found.reply;
    const bool own = isOwn(reply.authorId);
    switch (action) {
    case ContextMenuActionType::edit:
        // The row is the list index + 1, e.g. index 2 → row 3; a non-zero row later routes the
        // save to `updateReply`.
        if (own)
            editSession_.begin(reply.id, int(found.index) + 1, reply.content);
        break;
    case ContextMenuActionType::copy:
        environment_.copyToPasteboard(reply.content);
        break;
    case ContextMenuActionType::delete_:
        if (own)
            deleteReply(reply);
        break;
    case ContextMenuActionType::report:
        // A reply without a reported flag counts as not reported.
        if (!own && !reply.reported.value_or(false))
            report(false, reply.id);
        break;
    case ContextMenuActionType::comment:
        break;
    }
}

void RepliesCore::endEdit(bool parent, qint64 id, const std::optional<QString>& savedText)
{
    const MessageInputViewMode& mode = *viewModel_.messageInputViewMode;
    // Parent and reply ids are counted apart: the row tells which of the two the input edits.
    if (!mode.isEdit() || (mode.messageIndex() == 0) != parent)
        return;
    // With a saved text the session ends only if the input still holds it; otherwise it ends
    // outright.
    if (savedText)
        editSession_.saved(id, *savedText);
    else
        editSession_.end(id);
}

void RepliesCore::sendReply(const QString& text)
{
    // The button takes no tap from here until `finish`.
    auto action = sendButton_.start(view_);
    dependencies_.repliesAPIProvider->createReply(
        CreateReplyRequest(topic_.id, message_.id, MessageType::text, text), failureHandler(std::move(action)),
        [weak = weak_from_this(), text](const APIReply& created) {
            auto core = weak.lock();
            if (!core)
                return;
            // The created reply is stored directly; its row follows when the store's list arrives.
            core->dependencies_.repliesDataProvider->update(ReplyUpdate { created, core->message_.id },
                                                            *core->dependencies_.storage);
            // The count is raised in the store and in `message_` at once, so the delayed back
            // title below already shows it.
            core->changeMessage([](APIMessage& parent) { ++parent.repliesCount; });
            core->editSession_.sent(text);
            core->sendButton_.finish(core->view_);
            // After 300 ms the back title is rebuilt, the list scrolls to the bottom and the
            // thread receives the parent as it is then; the sound plays at once.
            core->scheduler_.postAfter(afterChangeDelay, [weak] {
                auto strong = weak.lock();
                if (!strong)
                    return;
                strong->setupBackButton();
                if (auto view = strong->view_.lock())
                    view->scrollToBottomMessage();
                if (auto output = strong->output_.lock())
                    output->needUpdateMessage(strong->message_);
            });
            core->environment_.playSentSound();
        });
}

void RepliesCore::updateMessage(const QString& newText)
{
    // On failure edit mode and the text stay, so the user can try again.
    auto action = sendButton_.start(view_);
    // Captured so the answer ends the edit of this parent only.
    const qint64 id = message_.id;
    dependencies_.messagesAPIProvider->updateMessage(
        UpdateMessageRequest { topic_.id, id, newText }, failureHandler(action),
        whenSucceeded<APIMessageActionResult, RepliesCore>(weak_from_this(), action, [id, newText](RepliesCore& core) {
            core.sendButton_.finish(core.view_);
            // The edit ends before the change, then row 0 and the thread are refreshed without
            // waiting for the store.
            core.endEdit(true, id, newText);
            core.changeMessage([&newText](APIMessage& edited) { edited.content = newText; });
            core.showParentChange();
        }));
}

void RepliesCore::updateReply(const APIReply& reply, const QString& newText)
{
    auto action = sendButton_.start(view_);
    const qint64 id = reply.id;
    dependencies_.repliesAPIProvider->updateReply(
        UpdateReplyRequest(topic_.id, message_.id, id, MessageType::text, newText), failureHandler(action),
        whenSucceeded<APIReplyActionResult, RepliesCore>(weak_from_this(), action, [id, newText](RepliesCore& core) {
            core.sendButton_.finish(core.view_);
            core.endEdit(false, id, newText);
            // The row follows when the store's change reaches the list.
            core.changeReply(id, [&newText](APIReply& edited) { edited.content = newText; });
        }));
}

void RepliesCore::deleteReply(const APIReply& reply)
{
    const qint64 id = reply.id;
    // One deletion per reply: a second answer would count the parent down twice.
    if (deletingReplies_.contains(id))
        return;
    deletingReplies_.insert(id);
    const std::weak_ptr<RepliesCore> weak = weak_from_this();
    // On failure the reply is freed, so its deletion can be tried again.
    auto action = std::make_shared<ViewAlertAction>(view_, [weak, id](const NetworkError&) {
        if (auto core = weak.lock())
            core->deletingReplies_.remove(id);
    });
    dependencies_.repliesAPIProvider->deleteReply(
        DeleteReplyRequest { topic_.id, message_.id, id }, failureHandler(action),
        whenSucceeded<APIReplyActionResult, RepliesCore>(weak, action, [id](RepliesCore& core) {
            core.deletingReplies_.remove(id);
            // A deleted reply can no longer be saved.
            core.endEdit(false, id);
            // `before` is empty when the reply is neither stored nor shown; the parent's count
            // then stays.
            const std::optional<APIReply> before = core.changeReply(id, [](APIReply& deleted) { deleted.deleted = true; });
            // Counted once per reply, by what this screen deleted: a read that reached the service
            // after the deletion may have stored the reply deleted before this answer came.
            if (before && !core.countedDeletions_.contains(id)) {
                core.countedDeletions_.insert(id);
                // Clamped at 0: a count of 0 stays 0 rather than going negative.
                core.changeMessage([](APIMessage& parent) { parent.repliesCount = std::max<qint64>(parent.repliesCount - 1, 0); });
            }
            // After a deletion only the back title follows; the thread is not told.
            core.scheduler_.postAfter(afterChangeDelay, [weak = core.weak_from_this()] {
                if (auto strong = weak.lock())
                    strong->setupBackButton();
            });
        }));
}

void RepliesCore::report(bool parent, qint64 id)
{
    auto action = std::make_shared<ViewAlertAction>(view_);
    // A reply is reported as a message, under its own id.
    dependencies_.reportsAPIProvider->reportMessage(
        ReportMessageRequest { topic_.id, id }, failureHandler(action),
        whenSucceeded<APIReports, RepliesCore>(weak_from_this(), action, [parent, id](RepliesCore& core) {
            // The parent is refreshed in row 0 and the thread at once; a reported reply's row
            // follows the store.
            if (parent) {
                core.changeMessage([](APIMessage& reported) { reported.reported = true; });
                core.showParentChange();
            } else {
                core.changeReply(id, [](APIReply& reported) { reported.reported = true; });
            }
            // A success alert with an empty title.
            if (auto view = core.view_.lock())
                view->showAlert(QString(), localizedString(Localizations::Topics::vimbleTopicListActionReportSuccess));
        }));
}

void RepliesCore::setupBackButton()
{
    // Without a transition handler there is no navigation item to set.
    if (!transitionHandler())
        return;
    // Example: a count of 12 gives "12 " followed by the localized back title.
    const QString title = QString::number(message_.repliesCount) + QLatin1Char(' ')
        + localizedString(Localizations::Replies::vimbleRepliesBackTitle);
    setupNavigationItem(BarButtonItem::backWithTitle(title, QColor(Qt::white)), BarButtonSide::back());
}

void RepliesCore::showParentChange()
{
    // Rebuilds the rows from the current replies, so row 0 takes `message_` as it is now.
    assignRepliesData(replies_);
    if (auto output = output_.lock())
        output->needUpdateMessage(message_);
}

APIMessage RepliesCore::changeMessage(const std::function<void(APIMessage&)>& change)
{
    // The store's record is the freshest; the core's stands in when the store has none.
    const std::optional<Message> stored = dependencies_.messageDataProvider->get(
        *dependencies_.storage, Message::Predicate::id(message_.id), {});
    // `before` is returned so a caller can judge what the change replaced.
    APIMessage record = message_;
    if (stored) {
        if (const std::optional<APIMessage> mapped
            = elementAt(dependencies_.messagesDataComposable->mapFromDatabase({ *stored }), 0))
            record = *mapped;
    }
    const APIMessage before = record;
    change(record);
    dependencies_.messageDataProvider->update(MessageUpdate { record, topic_.id }, *dependencies_.storage);
    // The write is done: lists the store takes from now on hold it, older ones still on their way
    // do not and are passed over.
    parentWrites_->fetch_add(1);
    // Set only after the counter rose, so any list the store took before this write is passed over
    // in `parentDelivered`.
    message_ = record;
    return before;
}

std::optional<APIReply> RepliesCore::changeReply(qint64 id, const std::function<void(APIReply&)>& change)
{
    // The store's record is tried first, then the shown list; with neither, nothing is written.
    std::optional<APIReply> record;
    if (const std::optional<Reply> stored
        = dependencies_.repliesDataProvider->get(*dependencies_.storage, Reply::Predicate::id(id), {}))
        record = elementAt(dependencies_.repliesDataComposable->mapFromDatabase({ *stored }), 0);
    if (!record) {
        if (const std::optional<FoundReply> found = findReply(id))
            record = found->reply;
    }
    if (!record)
        return std::nullopt;
    const APIReply before = *record;
    change(*record);
    // Marked before the store write, so a read sent before this change is held back in
    // `updateStorageData`.
    localChanges_.changed(id);
    dependencies_.repliesDataProvider->update(ReplyUpdate { *record, message_.id }, *dependencies_.storage);
    return before;
}

} // namespace vimble
