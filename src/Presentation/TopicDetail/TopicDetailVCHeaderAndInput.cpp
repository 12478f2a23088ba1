/*
 * Drives the topic header and the input bar. Header events from the table resize the header
 * through `changeTopicExpandedHeight`, which stores and springs the height on a later turn. Typed
 * text goes into the view model's `inputText`. `updateSendButtonContainer` writes text back into
 * the widget only when `inputTextEcho_` judges that it is not the user's own typing returning.
 * `configureMessageInputView` switches between new and edit mode, sliding the edit panel and
 * keeping the edited row so the panel's button can scroll to it. The event filter turns Ctrl+Enter
 * in the input into a send and Ctrl+Home on the view into the header's expand.
 */
#include "Presentation/TopicDetail/TopicDetailVC.h"

#include "Common/Dates.h"
#include "Common/ViewExtensions.h"
#include "Platform/Animation/LayoutConstant.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "Presentation/TopicDetail/TopicDetailStaticData.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Presentation/TopicDetail/TopicExpandedViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace vimble {

// MARK: - Header

void TopicDetailVC::configureExpandedNavigationView()
{
    if (!topicExpandedView_)
        return;
    // The author falls back to an empty string. The weak delegate is empty while the screen is not
    // yet held by a shared pointer.
    const APITopic& topic = *output_->viewModel().topic;
    topicExpandedView_->configure(TopicExpandedViewModel { topic.authorName.value_or(QString()),
                                                           Dates::shared().relativeTime(topic.createdAt), topic.title,
                                                           topic.avatarUrl },
                                  weakAs<TopicExpandedViewDelegate>());
}

void TopicDetailVC::keepHeaderTextBelowTheBar()
{
    followTheBar([this](qreal barsHeight) {
        if (topicExpandedView_)
            topicExpandedView_->setContentTopInset(int(barsHeight) + Constants::headerTopSpacing);
    });
}

void TopicDetailVC::changeTopicExpandedHeight(qreal height)
{
    QPointer<TopicDetailVC> self(this);
    // The task is skipped if the screen is gone by the time it runs. The stored height changes
    // only inside it.
    UiEnvironment::scheduler().post([self, height] {
        if (!self)
            return;
        self->topicExpandedHeight_ = height;
        if (self->topicExpandedView_)
            self->topicExpandedView_->setCurrentHeight(height);
        if (self->topicExpandedViewHeight_) {
            const std::chrono::duration<qreal> seconds = Constants::headerAnimationDuration;
            self->topicExpandedViewHeight_->animate(height, Constants::headerAnimationDuration, {},
                                                    TimingFunction::spring(0.5, 0, seconds.count()));
        }
    });
}

bool TopicDetailVC::onBottom() const
{
    if (!tableView_)
        return false;
    // With content 1500 high and a table 600 high, offsets from 900 count as the bottom. Content
    // shorter than the table counts as the bottom at once.
    return tableView_->contentOffset().y() >= tableView_->contentSize().height() - tableView_->height();
}

bool TopicDetailVC::canAnimateHeader(const TableView& tableView) const
{
    // With the table at 500 and the header at 229, the collapsed room is 637. Content no taller
    // than that would leave nothing to scroll once the header shrinks, so the header stays put.
    const qreal collapsedRoom = tableView.height() + topicExpandedHeight_ - Constants::minExpandedViewHeight;
    return collapsedRoom < tableView.contentSize().height() && !onBottom();
}

void TopicDetailVC::didScroll(TableView& tableView)
{
    // The drag so far, not since the last call: the header follows the whole movement.
    const qreal translation = tableView.panTranslation().y();
    if (translation == panPreviousScrollOffset_)
        return;
    panPreviousScrollOffset_ = translation;
    if (!canAnimateHeader(tableView))
        return;
    // With a drag of -200, each call takes 10 off the stored height, stopping at 92; with +200 it
    // adds 10, up to 229.
    const qreal step = std::abs(translation) * Constants::headerDragFactor;
    qreal height = topicExpandedHeight_;
    if (translation < 0)
        height = std::max(Constants::minExpandedViewHeight, height - step);
    else if (translation > 0)
        height = std::min(Constants::maxExpandedViewHeight, height + step);
    if (height != topicExpandedHeight_)
        changeTopicExpandedHeight(height);
}

void TopicDetailVC::didEndDragging(TableView& tableView, bool)
{
    const qreal translation = tableView.panTranslation().y();
    // A release snaps the header fully collapsed or fully expanded; zero translation leaves it.
    if (translation < 0)
        changeTopicExpandedHeight(Constants::minExpandedViewHeight);
    else if (translation > 0)
        changeTopicExpandedHeight(Constants::maxExpandedViewHeight);
}

void TopicDetailVC::statusBarTapped()
{
    changeTopicExpandedHeight(Constants::maxExpandedViewHeight);
    if (tableView_)
        scrollToTop(*tableView_, true);
}

void TopicDetailVC::filterButtonDidTapped(FilterMessagesType filter)
{
    Published<FilterMessagesType>& current = output_->viewModel().currentFilter;
    // Tapping the chosen filter again clears it to `notSelected`. The assignment reaches the view
    // model's subscribers.
    current = filter == *current ? FilterMessagesType::notSelected : filter;
}

// MARK: - Input bar

void TopicDetailVC::setupTextView()
{
    if (!inputTextView_)
        return;
    inputTextView_->setNotifier(this);
    inputTextView_->setPlaceholder(localizedString(Localizations::TopicDetail::vimbleTopicHintSend));
    inputTextView_->setMaxSymbols(TopicDetailStaticData::maxSymbols);
    // The constraint is looked up by name. Until it is found, `resizeTextViewToFitText` returns
    // without doing anything.
    inputTextViewHeightLayoutContstraint_
        = &LayoutConstant::height(*inputTextView_, QStringLiteral("inputTextViewHeightLayoutContstraint"));
    // Watching the input lets `eventFilter` see its Ctrl+Enter and its resizes.
    inputTextView_->installEventFilter(this);
    resizeTextViewToFitText();
}

void TopicDetailVC::resizeTextViewToFitText()
{
    if (!inputTextView_ || !inputTextViewHeightLayoutContstraint_)
        return;
    const qreal fit = inputTextView_->heightThatFits(inputTextView_->width());
    // A fitting height of 20 becomes 34, 60 stays 60, and 150 becomes 100 with scrolling turned on
    // so the rest of the text can be reached.
    const qreal height = std::clamp(fit, Constants::inputTextViewMinHeight, Constants::inputTextViewMaxHeight);
    inputTextView_->setScrollEnabled(fit > Constants::inputTextViewMaxHeight);
    // Animating only on a change keeps typing within one line from restarting the animation.
    if (inputTextViewHeightLayoutContstraint_->value() != height)
        inputTextViewHeightLayoutContstraint_->animate(height, Constants::inputResizeDuration);
}

void TopicDetailVC::placeholderTextViewDidChangeText(const QString& text)
{
    // The text is recorded before it is published, so that when the value comes back,
    // `updateSendButtonContainer` can tell it is the user's own.
    inputTextEcho_.userTyped(text);
    output_->viewModel().inputText = text;
    resizeTextViewToFitText();
}

void TopicDetailVC::placeholderTextViewDidEndEditing(const QString& text)
{
    // Every assignment reaches the subscribers even when the value is equal, so unchanged text is
    // not published again.
    if (*output_->viewModel().inputText == text)
        return;
    inputTextEcho_.userTyped(text);
    output_->viewModel().inputText = text;
}

void TopicDetailVC::updateSendButtonContainer(const QString& text)
{
    if (!inputTextView_)
        return;
    // Only the core's own changes (an edit begun, the input cleared) reach the widget: the
    // user's typing coming back would move the caret and report itself once more.
    if (inputTextEcho_.shouldShow(text, inputTextView_->text())) {
        const QSignalBlocker blocker(inputTextView_);
        inputTextView_->setText(text);
        resizeTextViewToFitText();
    }
    // The send button's container hides while the widget holds no text.
    if (sendButtonContainerStackView_)
        sendButtonContainerStackView_->setHidden(inputTextView_->text().isEmpty());
}

void TopicDetailVC::configureMessageInputView(const MessageInputViewMode& mode)
{
    // Edit mode shows the approve icon, new mode the send icon. A missing image leaves the current
    // icon.
    const std::optional<QIcon> image = mode.isEdit() ? R::image::approve() : R::image::send();
    if (sendMessageButton_ && image)
        sendMessageButton_->setImage(*image);
    QPointer<TopicDetailVC> self(this);
    if (mode.isEdit()) {
        // This row index is what the panel's scroll button uses.
        editMessageIndex_ = mode.messageIndex();
        if (editMessageView_ && editMessageViewHeight_) {
            editMessageView_->show();
            // The panel grows to its size hint, and the input takes the focus only once the
            // animation ends.
            editMessageViewHeight_->animate(editMessageView_->sizeHint().height(),
                                            Constants::editPanelAnimationDuration, [self](bool) {
                                                // The edited text is ready to be changed.
                                                if (self && self->inputTextView_) {
                                                    self->inputTextView_->becomeFirstResponder();
                                                    self->inputTextView_->setCursorToEnd();
                                                }
                                            });
        }
        return;
    }
    editMessageIndex_.reset();
    // Leaving edit mode empties the published text. The core's change then comes back through
    // `updateSendButtonContainer` and clears the widget.
    output_->viewModel().inputText = QString();
    if (editMessageView_ && editMessageViewHeight_) {
        editMessageViewHeight_->animate(0, Constants::editPanelAnimationDuration, [self](bool) {
            // If the height is no longer zero when the collapse ends, a switch back into edit mode
            // has begun growing the panel again, and it stays shown.
            if (self && self->editMessageView_ && self->editMessageViewHeight_ && self->editMessageViewHeight_->value() <= 0)
                self->editMessageView_->hide();
        });
    }
    UiEnvironment::scheduler().post([self] {
        if (self && self->inputTextView_ && self->inputTextView_->isFirstResponder())
            self->inputTextView_->resignFirstResponder();
    });
}

void TopicDetailVC::sendMessageButtonTapped()
{
    output_->sendMessageButtonTapped();
}

void TopicDetailVC::scrollToEditMessageButtonTapped()
{
    // Rows sit in section 0. Outside edit mode this does nothing.
    if (editMessageIndex_ && tableView_)
        scrollToIndexPath(*tableView_, IndexPath { 0, *editMessageIndex_ });
}

void TopicDetailVC::cancelEditMessageButtonTapped()
{
    // The bar changes at once, and the mode is then published so the core learns the edit was
    // cancelled.
    configureMessageInputView(MessageInputViewMode::new_());
    output_->viewModel().messageInputViewMode = MessageInputViewMode::new_();
}

bool TopicDetailVC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Ctrl with other modifiers also matches. The key is consumed even with no text, so
        // Ctrl+Enter never breaks the line.
        if (watched == inputTextView_ && isReturn && key->modifiers().testFlag(Qt::ControlModifier)) {
            // The send button shows only while there is text; the shortcut follows it.
            if (!output_->viewModel().inputText->isEmpty())
                sendMessageButtonTapped();
            return true;
        }
        // Keys the rows and the input leave unhandled reach the screen's view: Ctrl+Home stands
        // for the tap on the status bar.
        if (watched == viewIfLoaded() && key->key() == Qt::Key_Home && key->modifiers() == Qt::ControlModifier) {
            statusBarTapped();
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == inputTextView_) {
        // A wider or narrower input wraps its text anew.
        resizeTextViewToFitText();
    }
    // Events not handled above, including resizes, go on to the base filter.
    return BaseViewController::eventFilter(watched, event);
}

} // namespace vimble
