// The table's pointer, wheel and key input: selection by click, press-and-hold and right-click
// for context menus, dragging, and pulling past the top (or F5, also from elsewhere on its screen)
// to refresh.

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

namespace vimble {

namespace {

/// A pause this long between wheel steps ends a run of them, as lifting the fingers ends a drag.
constexpr Scheduler::Duration wheelRunPause { 300 };

} // namespace

void TableView::beginUserRefresh()
{
    if (!refreshControl_ || refreshControl_->isRefreshing())
        return;
    if (refreshControl_->parentWidget() != viewport()) {
        refreshControl_->setParent(viewport());
        refreshControl_->hide();
    }
    refreshControl_->beginRefreshingFromUser();
}

bool TableView::event(QEvent* event)
{
    // A scroll area leaves wheel steps that reach it from its own children unhandled, and those
    // from a widget floating over the rows (an empty-list stub) would never pull: they count as
    // over the rows. Those that came through the viewport were handled there already.
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QWidget* under = childAt(wheel->position().toPoint());
        if (under && under != viewport() && !viewport()->isAncestorOf(under)) {
            wheelEvent(wheel);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TableView::wheelEvent(QWheelEvent* event)
{
    const bool atTop = isAtTop();
    const int pixels = !event->pixelDelta().isNull()
        ? event->pixelDelta().y()
        : event->angleDelta().y() * QApplication::wheelScrollLines() * verticalScrollBar()->singleStep() / 120;
    if (!wheelRunActive_) {
        wheelRunActive_ = true;
        wheelPull_ = 0;
        panTranslation_ = {};
    }
    panTranslation_.ry() += pixels;
    bool used = false;
    if (pixels > 0 && atTop && refreshControl_) {
        wheelPull_ += pixels;
        used = true;
        if (wheelPull_ >= 2 * refreshPullDistance)
            beginUserRefresh();
    } else if (pixels < 0) {
        wheelPull_ = 0;
    }
    QAbstractScrollArea::wheelEvent(event);
    if (used)
        event->accept();

    const quint64 generation = ++wheelGeneration_;
    if (event->phase() == Qt::ScrollEnd) {
        endWheelRun();
        return;
    }
    QPointer<TableView> self(this);
    scheduler_->postAfter(wheelRunPause, [self, generation] {
        if (self && self->wheelGeneration_ == generation)
            self->endWheelRun();
    });
}

void TableView::endWheelRun()
{
    if (!wheelRunActive_)
        return;
    wheelRunActive_ = false;
    wheelPull_ = 0;
    if (delegate_)
        delegate_->didEndDragging(*this, false);
}

void TableView::setPressedHighlight(bool highlighted)
{
    if (!pressedRow_ || (highlighted && !allowsSelection_))
        return;
    if (TableViewCell* cell = cellForRow(*pressedRow_))
        cell->setHighlighted(highlighted);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
    stopScrollAnimation();
    pressing_ = true;
    dragging_ = false;
    holdFired_ = false;
    pressPosition_ = event->position().toPoint();
    pressOffset_ = offset_;
    pressedRow_ = indexPathForRow(pressPosition_);
    setPressedHighlight(true);
    const quint64 generation = ++pressGeneration_;
    if (!pressedRow_)
        return;
    QPointer<TableView> self(this);
    scheduler_->postAfter(Scheduler::Duration(pressAndHoldMilliseconds), [self, generation] {
        if (!self || self->pressGeneration_ != generation || !self->pressing_ || self->dragging_ || !self->pressedRow_)
            return;
        self->holdFired_ = true;
        self->setPressedHighlight(false);
        self->requestContextMenu(*self->pressedRow_, self->viewport()->mapToGlobal(self->pressPosition_));
    });
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressing_ || !(event->buttons() & Qt::LeftButton) || holdFired_)
        return;
    event->accept();
    const QPoint delta = event->position().toPoint() - pressPosition_;
    if (!dragging_) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        dragging_ = true;
        setPressedHighlight(false);
    }
    panTranslation_ = delta;
    const int wanted = pressOffset_ - delta.y();
    if (refreshControl_ && scrollRange().minOffset() - wanted >= refreshPullDistance)
        beginUserRefresh();
    stopScrollAnimation();
    offset_ = clamped(wanted);
    setNeedsLayout();
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressing_ || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    setPressedHighlight(false);
    const std::optional<IndexPath> row = pressedRow_;
    const bool wasDragging = dragging_;
    const bool held = holdFired_;
    pressing_ = false;
    pressedRow_.reset();
    ++pressGeneration_;
    if (wasDragging) {
        if (delegate_)
            delegate_->didEndDragging(*this, false);
        dragging_ = false;
        return;
    }
    if (held || !row || !allowsSelection_ || indexPathForRow(event->position().toPoint()) != row)
        return;
    selectRow(row, false, ScrollPosition::none);
    if (delegate_)
        delegate_->didSelectRow(*this, *row);
}

void TableView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<IndexPath> row
        = event->reason() == QContextMenuEvent::Keyboard ? selected_ : indexPathForRow(event->pos());
    if (!row) {
        event->ignore();
        return;
    }
    event->accept();
    requestContextMenu(*row, event->globalPos());
}

void TableView::requestContextMenu(const IndexPath& indexPath, const QPoint& globalPosition)
{
    if (delegate_)
        delegate_->contextMenuRequested(*this, indexPath, globalPosition);
}

void TableView::refreshOnKeyWithin(QWidget& screen, std::function<TableView*()> list)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Refresh);
    if (!keys.contains(QKeySequence(Qt::Key_F5)))
        keys.prepend(QKeySequence(Qt::Key_F5));
    auto* shortcut = new QShortcut(&screen);
    shortcut->setKeys(keys);
    // Only the screen shown in its window takes it: a screen under another one is hidden.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &screen, [list = std::move(list)] {
        if (TableView* table = list ? list() : nullptr)
            table->beginUserRefresh();
    });
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Refresh) || event->key() == Qt::Key_F5) {
        event->accept();
        beginUserRefresh();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace vimble
