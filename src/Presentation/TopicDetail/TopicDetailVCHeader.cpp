/*
 * Moves the topic header with the list and toggles the message filter. Scroll and drag callbacks
 * from the table work out a new header height, and `changeTopicExpandedHeight` stores it and
 * springs the header to it on a later turn of the main loop. `topicExpandedHeight_` is shared by
 * the scroll handler and `canAnimateHeader`. It changes only when the posted task runs, so scroll
 * calls within one turn all start from the same stored height. Ctrl+Home on the screen's view
 * expands the header and scrolls to the first row.
 */
#include "Presentation/TopicDetail/TopicDetailVC.h"

#include "Common/Dates.h"
#include "Common/ViewExtensions.h"
#include "Platform/Animation/LayoutConstant.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Presentation/TopicDetail/TopicExpandedViewModel.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace vimble {

// MARK: - Header

void TopicDetailVC::configureExpandedNavigationView()
{
    if (!topicExpandedView_)
        return;
    // The topic is dereferenced without a check. The author falls back to an empty string. The
    // delegate is weak, and it is empty while the screen is not yet held by a shared pointer.
    const APITopic& topic = *output_->viewModel().topic;
    topicExpandedView_->configure(TopicExpandedViewModel { topic.authorName.value_or(QString()),
                                                           Dates::shared().relativeTime(topic.createdAt), topic.title,
                                                           topic.avatarUrl },
                                  weakAs<TopicExpandedViewDelegate>());
}

void TopicDetailVC::keepHeaderTextBelowTheBar()
{
    // The header is checked each time the closure runs, since it may run after the header widget
    // is gone; a bar 44 high puts the text 48 from the top.
    followTheBar([this](qreal barsHeight) {
        if (topicExpandedView_)
            topicExpandedView_->setContentTopInset(int(barsHeight) + Constants::headerTopSpacing);
    });
}

void TopicDetailVC::changeTopicExpandedHeight(qreal height)
{
    // The guarded pointer lets the posted task do nothing if the screen is destroyed first. Until
    // the task runs, `topicExpandedHeight()` still reports the old height.
    QPointer<TopicDetailVC> self(this);
    UiEnvironment::scheduler().post([self, height] {
        if (!self)
            return;
        self->topicExpandedHeight_ = height;
        if (self->topicExpandedView_)
            self->topicExpandedView_->setCurrentHeight(height);
        if (self->topicExpandedViewHeight_) {
            // The spring's timing takes seconds, so the 500 ms becomes 0.5.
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
    // Content 1500 high in a table 600 high is at the bottom from offset 900. Content shorter than
    // the table gives a negative limit, so offset 0 counts as the bottom.
    return tableView_->contentOffset().y() >= tableView_->contentSize().height() - tableView_->height();
}

bool TopicDetailVC::canAnimateHeader(const TableView& tableView) const
{
    // This is the table's room with the header fully collapsed. With the table at 500 and the
    // header at 229, it is 500 + 229 - 92 = 637, so the content must be taller than 637.
    const qreal collapsedRoom = tableView.height() + topicExpandedHeight_ - Constants::minExpandedViewHeight;
    return collapsedRoom < tableView.contentSize().height() && !onBottom();
}

void TopicDetailVC::didScroll(TableView& tableView)
{
    // The drag so far, not since the last call: the header follows the whole movement.
    const qreal translation = tableView.panTranslation().y();
    // A repeated translation would step the header again for no movement, so it returns here.
    if (translation == panPreviousScrollOffset_)
        return;
    panPreviousScrollOffset_ = translation;
    if (!canAnimateHeader(tableView))
        return;
    // The step follows the whole drag, so a drag of 200 moves the header by 10 on each call,
    // within 92 to 229.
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
    // On release the header goes fully one way by the drag's direction; no movement leaves it as
    // it is.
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
    current = filter == *current ? FilterMessagesType::notSelected : filter;
}

bool TopicDetailVC::eventFilter(QObject* watched, QEvent* event)
{
    // Keys the rows and the input leave unhandled reach the screen's view: Ctrl+Home stands for
    // the tap on the status bar.
    if (event->type() == QEvent::KeyPress && watched == viewIfLoaded()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone matches; Ctrl+Shift+Home goes on to the base filter.
        if (key->key() == Qt::Key_Home && key->modifiers() == Qt::ControlModifier) {
            statusBarTapped();
            return true;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

} // namespace vimble
