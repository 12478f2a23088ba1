/*
 * Runs the replies screen's message input: it sets up the text view, sends on Ctrl+Enter, grows
 * the input with its text, and switches between composing and editing. Typed text goes from
 * placeholderTextViewDidChangeText into the view model's inputText. The core's text comes back
 * through updateSendButtonContainer, where inputEcho_ decides whether it differs from what the
 * user typed. configureMessageInputView stores editMessageIndex_, editedReplyId_ and editsParent_,
 * and scrollToEditMessageButtonTapped uses them to find the edited row again. Sending, by button
 * or by keyboard, is passed to output_.
 */
#include "Presentation/Replies/RepliesVC.h"

#include "Common/ViewExtensions.h"
#include "Platform/Animation/LayoutConstant.h"
#include "Presentation/Replies/RepliesStaticData.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Presentation/Replies/RepliesViewOutput.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QKeyEvent>

namespace vimble {

namespace {

// Names the input's height constraint, so setupTextView and resizeTextViewToFitText both set the
// same one.
const QString kInputHeight = QStringLiteral("inputTextViewHeightLayoutContstraint");

} // namespace

void RepliesVC::setupTextView()
{
    if (!inputTextView_)
        return;
    inputTextView_->setNotifier(this);
    inputTextView_->setPlaceholder(localizedString(Localizations::TopicDetail::vimbleTopicHintSend));
    inputTextView_->setMaxSymbols(RepliesStaticData::maxSymbols);
    // Lets eventFilter see key presses first, so a handled Ctrl+Enter never reaches the text view.
    inputTextView_->installEventFilter(this);
    // Starts at the minimum height with scrolling off; resizeTextViewToFitText changes both as the
    // text grows.
    LayoutConstant::height(*inputTextView_, kInputHeight).setValue(Constants::inputTextViewMinHeight);
    inputTextView_->setScrollEnabled(false);
}

bool RepliesVC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == inputTextView_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Ctrl with Return or Enter is swallowed even when sending is not allowed, so the
        // combination never reaches the text view.
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            if (canSendFromKeyboard())
                sendMessageButtonTapped();
            return true;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

bool RepliesVC::canSendFromKeyboard() const
{
    // Keyboard sending follows the button. For example, an empty text hides the container in
    // updateSendButtonContainer, so Ctrl+Enter on an empty input sends nothing, and neither does
    // it while the button is loading.
    return sendButtonContainerStackView_ && !sendButtonContainerStackView_->isHidden() && sendMessageButton_
        && !sendMessageButton_->isLoading();
}

void RepliesVC::updateSendButtonContainer(const QString& text)
{
    // The input shows only the core's own changes; what the user typed is already there, with
    // its caret, undo history and composition.
    if (inputTextView_ && inputEcho_.shouldShow(text, inputTextView_->text()))
        inputTextView_->setText(text);
    if (sendButtonContainerStackView_)
        sendButtonContainerStackView_->setHidden(text.isEmpty());
}

void RepliesVC::placeholderTextViewDidChangeText(const QString& text)
{
    // Recorded before the model is written, so that inputEcho_ knows this text as the user's when
    // it comes back.
    inputEcho_.userTyped(text);
    output_->viewModel().inputText = text;
    resizeTextViewToFitText();
}

void RepliesVC::placeholderTextViewDidEndEditing(const QString&)
{
    // Every change already reached the model as it was typed; writing the text again could only
    // undo a change of the core's that the input has not shown yet.
}

void RepliesVC::resizeTextViewToFitText()
{
    if (!inputTextView_)
        return;
    const int fitting = inputTextView_->heightThatFits(inputTextView_->width());
    // Clamps the fitting height between the minimum and the maximum. For example, with a minimum
    // of 40 and a maximum of 120, a fitting height of 200 gives 120 and turns scrolling on, while
    // 20 gives 40 with scrolling off.
    const int height = std::max(std::min(fitting, Constants::inputTextViewMaxHeight), Constants::inputTextViewMinHeight);
    LayoutConstant::height(*inputTextView_, kInputHeight).setValue(height);
    inputTextView_->setScrollEnabled(fitting > Constants::inputTextViewMaxHeight);
}

void RepliesVC::configureMessageInputView(const MessageInputViewMode& mode)
{
    if (mode.isNew()) {
        // Read before the reset, because only a switch out of editing clears the text.
        const bool wasEditing = editMessageIndex_.has_value();
        editMessageIndex_.reset();
        editedReplyId_.reset();
        editsParent_ = false;
        if (sendMessageButton_)
            sendMessageButton_->setImage(R::image::send().value_or(QIcon()));
        // Leaving an edit empties the input; a new-mode value while composing changes nothing.
        if (wasEditing)
            output_->viewModel().inputText = QString();
        if (editMessageView_)
            editMessageView_->hide();
        return;
    }
    const int row = mode.messageIndex();
    editMessageIndex_ = row;
    // Row 0 is the parent message; any other row is a reply whose id is kept so its row can be
    // found again.
    editsParent_ = row == 0;
    const std::optional<MessageTableCellModel> edited = item(row);
    // When the row has no model, no id is kept, and scrolling later falls back to the stored row.
    editedReplyId_ = !editsParent_ && edited ? std::optional<qint64>(edited->id) : std::nullopt;
    if (sendMessageButton_)
        sendMessageButton_->setImage(R::image::approve().value_or(QIcon()));
    if (editMessageView_)
        editMessageView_->show();
    if (inputTextView_) {
        inputTextView_->setFocus(Qt::OtherFocusReason);
        inputTextView_->setCursorToEnd();
    }
}

void RepliesVC::sendMessageButtonTapped()
{
    output_->sendMessageButtonTapped();
}

void RepliesVC::scrollToEditMessageButtonTapped()
{
    // There is nothing to scroll to outside edit mode or without a table.
    if (!editMessageIndex_ || !tableView_)
        return;
    // The edited reply may have moved since the edit began; the parent never does.
    int row = *editMessageIndex_;
    if (editedReplyId_) {
        // Searches from row 1, since row 0 is the parent. For example, if the edit began on row 3
        // and two rows were added above it, the id now matches at row 5; if it is not found, the
        // stored row is used.
        for (int candidate = 1; candidate < tableView_->numberOfRows(0); ++candidate) {
            const std::optional<MessageTableCellModel> model = item(candidate);
            if (model && model->id == *editedReplyId_) {
                row = candidate;
                break;
            }
        }
    }
    scrollToIndexPath(*tableView_, IndexPath { 0, row }, true, TableView::ScrollPosition::bottom);
}

void RepliesVC::cancelEditMessageButtonTapped()
{
    // Only writes the view model's mode; the edit state is cleared by configureMessageInputView's
    // new-mode branch.
    output_->viewModel().messageInputViewMode = MessageInputViewMode::new_();
}

} // namespace vimble
