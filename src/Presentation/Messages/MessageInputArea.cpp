#include "Presentation/Messages/MessageInputArea.h"

#include "Common/ViewExtensions.h"
#include "Platform/Animation/LayoutConstant.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace vimble {

MessageInputArea::MessageInputArea(const Outlets& outlets, const Settings& settings, Screen screen, QObject* parent)
    : QObject(parent)
    , inputTextView_(outlets.inputTextView)
    , sendButtonContainerStackView_(outlets.sendButtonContainerStackView)
    , sendMessageButton_(outlets.sendMessageButton)
    , editMessageView_(outlets.editMessageView)
    , tableView_(screen.tableView)
    , settings_(settings)
    , screen_(std::move(screen))
{
    if (QAbstractButton* scrollToEdited = outlets.scrollToEditMessageButton) {
        scrollToEdited->setText(localizedString(Localizations::TopicDetail::vimbleTopicEditMessageLabel));
        connect(scrollToEdited, &QAbstractButton::clicked, this, [this] { scrollToEditMessageButtonTapped(); });
    }
    if (outlets.cancelEditMessageButton)
        connect(outlets.cancelEditMessageButton, &QAbstractButton::clicked, this, [this] { cancelEditMessageButtonTapped(); });
    if (sendMessageButton_)
        connect(sendMessageButton_, &QAbstractButton::clicked, this, [this] { sendMessageButtonTapped(); });
    if (editMessageView_) {
        editMessageViewHeight_ = &LayoutConstant::height(*editMessageView_, QStringLiteral("editMessageViewHeight"));
        editMessageView_->hide();
    }
    setupTextView();
}

MessageInputArea::~MessageInputArea()
{
    // The input may outlive the area for a moment: nothing of its may call back into it.
    if (inputTextView_) {
        inputTextView_->setNotifier(nullptr);
        inputTextView_->removeEventFilter(this);
    }
}

void MessageInputArea::bind(Scheduler& scheduler)
{
    QPointer<MessageInputArea> self(this);
    screen_.inputText.publisher()
        .receiveOn(scheduler)
        .sink([self](const QString& text) {
            if (self)
                self->updateSendButtonContainer(text);
        })
        .store(cancellables_);
    screen_.messageInputViewMode.publisher()
        .receiveOn(scheduler)
        .sink([self](const MessageInputViewMode& mode) {
            if (self)
                self->configureMessageInputView(mode);
        })
        .store(cancellables_);
}

void MessageInputArea::setupTextView()
{
    if (!inputTextView_)
        return;
    inputTextView_->setNotifier(this);
    inputTextView_->setPlaceholder(localizedString(Localizations::TopicDetail::vimbleTopicHintSend));
    inputTextView_->setMaxSymbols(settings_.maxSymbols);
    inputTextViewHeightLayoutContstraint_
        = &LayoutConstant::height(*inputTextView_, QStringLiteral("inputTextViewHeightLayoutContstraint"));
    inputTextView_->installEventFilter(this);
    resizeTextViewToFitText();
}

void MessageInputArea::resizeTextViewToFitText()
{
    if (!inputTextView_ || !inputTextViewHeightLayoutContstraint_)
        return;
    const qreal fit = inputTextView_->heightThatFits(inputTextView_->width());
    const qreal height = std::clamp(fit, settings_.inputTextViewMinHeight, settings_.inputTextViewMaxHeight);
    inputTextView_->setScrollEnabled(fit > settings_.inputTextViewMaxHeight);
    if (inputTextViewHeightLayoutContstraint_->value() != height)
        inputTextViewHeightLayoutContstraint_->animate(height, inputResizeDuration);
}

void MessageInputArea::placeholderTextViewDidChangeText(const QString& text)
{
    inputTextEcho_.userTyped(text);
    screen_.inputText = text;
    resizeTextViewToFitText();
}

void MessageInputArea::placeholderTextViewDidEndEditing(const QString&)
{
    // Every change already reached the model as it was typed; writing the text again could only
    // undo a change of the core's that the input has not shown yet.
}

void MessageInputArea::updateSendButtonContainer(const QString& text)
{
    if (!inputTextView_)
        return;
    // Only the core's own changes (an edit begun, the input cleared) reach the widget: the
    // user's typing coming back would move the caret, reset the undo history and the input
    // method's composition, and report itself once more. The core's text is fitted like typing.
    if (inputTextEcho_.shouldShow(text, inputTextView_->text())) {
        const QSignalBlocker blocker(inputTextView_);
        inputTextView_->setText(text);
        resizeTextViewToFitText();
    }
    if (!sendButtonContainerStackView_)
        return;
    const bool hidden = inputTextView_->text().isEmpty();
    // The send button goes with the sent text; its focus goes back to the input, not on round.
    if (hidden && sendButtonContainerStackView_->isAncestorOf(QApplication::focusWidget()))
        inputTextView_->setFocus(Qt::OtherFocusReason);
    sendButtonContainerStackView_->setHidden(hidden);
}

void MessageInputArea::configureMessageInputView(const MessageInputViewMode& mode)
{
    const std::optional<QIcon> image = mode.isEdit() ? R::image::approve() : R::image::send();
    if (sendMessageButton_ && image)
        sendMessageButton_->setImage(*image);
    QPointer<MessageInputArea> self(this);
    if (mode.isEdit()) {
        const int row = mode.messageIndex();
        editMessageIndex_ = row;
        const std::optional<MessageTableCellModel> edited = screen_.shownRow ? screen_.shownRow(row) : std::nullopt;
        editedMessageId_ = row >= settings_.firstMovableRow && edited ? std::optional<qint64>(edited->id) : std::nullopt;
        if (editMessageView_ && editMessageViewHeight_) {
            editMessageView_->show();
            editMessageViewHeight_->animate(editMessageView_->sizeHint().height(), editPanelAnimationDuration,
                                            [self](bool) {
                                                // The edited text is ready to be changed.
                                                if (self && self->inputTextView_) {
                                                    self->inputTextView_->becomeFirstResponder();
                                                    self->inputTextView_->setCursorToEnd();
                                                }
                                            });
        }
        return;
    }
    // A new-mode value while the user composes changes nothing: only leaving an edit empties the
    // input and ends its editing (the focus stays in it, ready for a new message).
    const bool wasEditing = editMessageIndex_.has_value();
    editMessageIndex_.reset();
    editedMessageId_.reset();
    if (!wasEditing)
        return;
    screen_.inputText = QString();
    if (editMessageView_ && editMessageViewHeight_) {
        editMessageViewHeight_->animate(0, editPanelAnimationDuration, [self](bool) {
            if (self && self->editMessageView_ && self->editMessageViewHeight_ && self->editMessageViewHeight_->value() <= 0)
                self->editMessageView_->hide();
        });
    }
    UiEnvironment::scheduler().post([self] {
        if (self && self->inputTextView_ && self->inputTextView_->isFirstResponder())
            self->inputTextView_->resignFirstResponder();
    });
}

void MessageInputArea::sendMessageButtonTapped()
{
    if (screen_.sendMessageButtonTapped)
        screen_.sendMessageButtonTapped();
}

void MessageInputArea::scrollToEditMessageButtonTapped()
{
    if (!editMessageIndex_ || !tableView_)
        return;
    TableView& table = *tableView_;
    // The edited message may have moved since the edit began.
    int row = *editMessageIndex_;
    if (editedMessageId_ && screen_.shownRow) {
        for (int candidate = settings_.firstMovableRow; candidate < table.numberOfRows(0); ++candidate) {
            const std::optional<MessageTableCellModel> model = screen_.shownRow(candidate);
            if (model && model->id == *editedMessageId_) {
                row = candidate;
                break;
            }
        }
    }
    scrollToIndexPath(table, IndexPath { 0, row }, true, TableView::ScrollPosition::bottom);
}

void MessageInputArea::cancelEditMessageButtonTapped()
{
    // Shown at once; the core sends a new message from now on.
    configureMessageInputView(MessageInputViewMode::new_());
    screen_.messageInputViewMode = MessageInputViewMode::new_();
}

bool MessageInputArea::canSendFromKeyboard() const
{
    return sendButtonContainerStackView_ && !sendButtonContainerStackView_->isHidden() && sendMessageButton_
        && !sendMessageButton_->isLoading();
}

bool MessageInputArea::eventFilter(QObject* watched, QEvent* event)
{
    // The text view's own destruction still sends it events, when it is no text view any more.
    auto* input = qobject_cast<PlaceholderTextView*>(watched);
    if (input && input == inputTextView_) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (isReturn && key->modifiers().testFlag(Qt::ControlModifier)) {
                // What a click on the send button would do: nothing while it is hidden or busy.
                if (canSendFromKeyboard())
                    sendMessageButtonTapped();
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // A wider or narrower input wraps its text anew.
            resizeTextViewToFitText();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vimble
