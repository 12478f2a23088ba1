// The table's pointer, wheel and key input: selection by click, press-and-hold and right-click
// for context menus, dragging, pulling past the top (or F5, also from elsewhere on its screen) to
// refresh, and the current row that the keys move, open and open the menu of.

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableFocusMark.h"
#include "Platform/Ui/TableRowMatch.h"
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

bool isMenuKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

void TableView::pullPastTop(bool farEnough)
{
    // One pull, one refresh: a drag or run of wheel steps that goes on past the top once its
    // refresh ended (or over one already running) asks for nothing more.
    if (!farEnough || std::exchange(pulled_, true))
        return;
    beginUserRefresh();
}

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
    // Widgets floating over the rows (an empty-list stub) come in above the mark.
    if (event->type() == QEvent::ChildPolished && focusMark_->isVisible())
        focusMark_->raise();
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
    // Fingers put down on a touchpad start a new run at once, without waiting for the pause.
    if (event->phase() == Qt::ScrollBegin)
        endWheelRun();
    if (!wheelRunActive_) {
        wheelRunActive_ = true;
        wheelPull_ = 0;
        pulled_ = false;
        panTranslation_ = {};
    }
    panTranslation_.ry() += pixels;
    bool used = false;
    // Momentum carries on after the fingers left: it scrolls but is no pull.
    if (pixels > 0 && atTop && refreshControl_ && event->phase() != Qt::ScrollMomentum) {
        wheelPull_ += pixels;
        used = true;
        pullPastTop(wheelPull_ >= 2 * refreshPullDistance);
    } else if (pixels < 0) {
        wheelPull_ = 0;
    }
    const bool atBottom = offset_ >= scrollRange().maxOffset();
    QAbstractScrollArea::wheelEvent(event);
    if (used)
        event->accept();
    // Only the person's own steps: momentum reaching the bottom brought the rows into view itself.
    if (pixels < 0 && atBottom && event->phase() != Qt::ScrollMomentum && delegate_) {
        QPointer<TableView> self(this);
        delegate_->pushedAtEnd(*this, TableEnd::bottom);
        if (!self)
            return;
    }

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
    heldControl_.reset();
    pressing_ = true;
    dragging_ = false;
    pulled_ = false;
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
    pullPastTop(refreshControl_ && scrollRange().minOffset() - wanted >= refreshPullDistance);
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
    if (held || !row || indexPathForRow(event->position().toPoint()) != row)
        return;
    current_ = row;
    placeFocusMark();
    if (!allowsSelection_)
        return;
    selectRow(row, false, ScrollPosition::none);
    if (delegate_)
        delegate_->didSelectRow(*this, *row);
}

void TableView::contextMenuEvent(QContextMenuEvent* event)
{
    // Some platforms turn the menu key into this event as well as a key press; the menu that
    // one of them opened takes the other.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        if (!QApplication::activePopupWidget())
            requestMenuAtCurrentRow();
        return;
    }
    const std::optional<IndexPath> row = indexPathForRow(event->pos());
    if (!row) {
        event->ignore();
        return;
    }
    event->accept();
    requestContextMenu(*row, event->globalPos());
}

void TableView::requestContextMenu(const IndexPath& indexPath, const QPoint& globalPosition)
{
    // The menu belongs to the row: Esc leaves the keys where it opened.
    current_ = indexPath;
    placeFocusMark();
    if (delegate_)
        delegate_->contextMenuRequested(*this, indexPath, globalPosition);
}

void TableView::requestMenuAtCurrentRow()
{
    const std::optional<IndexPath> row = current_ ? current_ : topmostShownRow();
    if (!row)
        return;
    setCurrentRow(row);
    // The menu opens over the part of the row in view, not where the pointer happens to be.
    const QRect shown = rectForRow(*row).translated(0, -offset_) & viewport()->rect();
    if (shown.isEmpty())
        return;
    requestContextMenu(*row, viewport()->mapToGlobal(shown.center()));
}

void TableView::openRow(const IndexPath& indexPath)
{
    if (allowsSelection_) {
        selectRow(indexPath, false, ScrollPosition::none);
        if (delegate_)
            delegate_->didSelectRow(*this, indexPath);
    } else if (delegate_) {
        delegate_->performPrimaryActionForRow(*this, indexPath);
    }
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
    // The person goes on from the list itself.
    heldControl_.reset();
    if (event->matches(QKeySequence::Refresh) || event->key() == Qt::Key_F5) {
        event->accept();
        beginUserRefresh();
        return;
    }
    if (isMenuKey(*event)) {
        event->accept();
        requestMenuAtCurrentRow();
        return;
    }
    // With a modifier the keys belong to the screen (Ctrl+Home opens the thread's header).
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current_) {
            event->accept();
            openRow(*current_);
            return;
        }
        if (event->key() == Qt::Key_Space && current_) {
            event->accept();
            if (delegate_ && !event->isAutoRepeat())
                delegate_->performSecondaryActionForRow(*this, *current_);
            return;
        }
        if (const std::optional<IndexPath> row = rowForKey(event->key())) {
            event->accept();
            if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
                showRowsPassed(*row);
            setCurrentRow(row);
            reportEndReached(event->key(), *row);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// MARK: - Current row

void TableView::setCurrentRow(const std::optional<IndexPath>& indexPath)
{
    if (indexPath
        && (!metrics_.outline().contains(*indexPath) || metrics_.height(metrics_.outline().entryOf(*indexPath)) <= 0))
        return;
    current_ = indexPath;
    if (indexPath)
        scrollToRow(*indexPath, ScrollPosition::none, false);
    placeFocusMark();
}

std::optional<IndexPath> TableView::rowWithRoom(int from, int step) const
{
    const TableOutline& outline = metrics_.outline();
    for (int row = from; row >= 0 && row < outline.rowCount; row += step) {
        if (metrics_.height(outline.entryOfFlatRow(row)) > 0)
            return outline.indexPathOfFlatRow(row);
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::topmostShownRow() const
{
    // The first row whose top is in view; a row cut by the top edge only when no top shows.
    std::optional<int> cut;
    for (const auto& [entry, slot] : cells_) {
        if (metrics_.height(entry) <= 0 || entryTop(entry) + metrics_.height(entry) <= offset_)
            continue;
        if (entryTop(entry) >= offset_)
            return metrics_.outline().indexPathOf(entry);
        if (!cut)
            cut = entry;
    }
    return cut ? std::optional<IndexPath>(metrics_.outline().indexPathOf(*cut)) : rowWithRoom(0, 1);
}

std::optional<IndexPath> TableView::rowForKey(int key)
{
    const TableOutline& outline = metrics_.outline();
    if (outline.rowCount == 0)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Home:
        return rowWithRoom(0, 1);
    case Qt::Key_End:
        return rowWithRoom(outline.rowCount - 1, -1);
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return std::nullopt;
    }
    if (!current_ || !outline.contains(*current_))
        return topmostShownRow();
    const int current = outline.flatRowOf(*current_);
    const int direction = key == Qt::Key_Up || key == Qt::Key_PageUp ? -1 : 1;
    int next = current + direction;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        if (const std::optional<int> row = rowAPageAway(current, direction))
            next = *row;
    }
    // At either end the row stays current, and the key does not scroll it away.
    const std::optional<IndexPath> target = rowWithRoom(next, direction);
    return target ? outline.indexPathOfFlatRow(rowShortOfGap(current, outline.flatRowOf(*target))) : current_;
}

void TableView::showRowsPassed(const IndexPath& to)
{
    // Wherever the current row stood (scrolled away, or pushed out of view by rows arriving
    // above it), the rows a page passes show along with the row it reaches.
    const TableOutline& outline = metrics_.outline();
    if (!current_ || !outline.contains(*current_) || *current_ == to || !isVisible())
        return;
    const int from = outline.entryOf(*current_);
    const int reached = outline.entryOf(to);
    stopScrollAnimation();
    scrollToEntriesNow(reached > from ? from + 1 : reached, reached > from ? reached : from - 1, ScrollPosition::none);
}

int TableView::rowShortOfGap(int from, int to)
{
    if (!delegate_)
        return to;
    const TableOutline& outline = metrics_.outline();
    const int step = to > from ? 1 : -1;
    int reached = from;
    for (int row = from; row != to; row += step) {
        if (delegate_->rowsMissingAfter(*this, outline.indexPathOfFlatRow(std::min(row, row + step))))
            return reached;
        if (metrics_.height(outline.entryOfFlatRow(row + step)) > 0)
            reached = row + step;
    }
    return to;
}

std::optional<int> TableView::rowAPageAway(int from, int direction)
{
    // The rows on the way are measured first: at estimated heights a page could reach far past
    // the rows a view holds (and past rows never seen), or only to the next one. What the view
    // shows stays where it is meanwhile, however the rows above it turn out.
    const TableOutline& outline = metrics_.outline();
    const int page = std::max(1, viewport()->height() - qRound(adjustedContentInset().vertical()));
    const int anchor = std::min(metrics_.entryAt(qint64(offset_) - headerHeight()), metrics_.count() - 1);
    const qint64 anchorY = entryTop(anchor) - offset_;
    std::optional<int> found;
    qint64 covered = 0;
    for (int entry = outline.entryOfFlatRow(from) + direction;
         entry >= 0 && entry < metrics_.count() && covered <= page; entry += direction) {
        const bool row = !outline.isHeader(entry);
        if (row)
            measureRow(entry);
        covered += metrics_.height(entry);
        // The farthest row that shows whole together with every row passed over, so that those
        // are all in view when it is; at least the next row, however tall.
        if (row && metrics_.height(entry) > 0 && (covered <= page || !found))
            found = outline.flatRowOf(entry);
    }
    offset_ = int(entryTop(anchor) - anchorY);
    return found;
}

void TableView::reportEndReached(int key, const IndexPath& row)
{
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_Home;
    const TableEnd end = up ? TableEnd::top : TableEnd::bottom;
    const int flat = metrics_.outline().flatRowOf(row);
    if (!delegate_)
        return;
    // Rows without room past it count for nothing: the keys never stop on them.
    const std::optional<IndexPath> next = rowWithRoom(flat + (up ? -1 : 1), up ? -1 : 1);
    if (!next)
        delegate_->pushedAtEnd(*this, end);
    else if (rowShortOfGap(flat, metrics_.outline().flatRowOf(*next)) == flat)
        delegate_->pushedAtGap(*this, row, end);
}

std::optional<IndexPath> TableView::followCurrentRow(const TableOutline& previous, const TableRowMatch& match) const
{
    if (!current_ || !previous.contains(*current_))
        return std::nullopt;
    const int row = match.followerOf(previous.flatRowOf(*current_));
    if (row < 0)
        return std::nullopt;
    // A message deleted in place leaves a row without room.
    const std::optional<IndexPath> below = rowWithRoom(row, 1);
    return below ? below : rowWithRoom(row, -1);
}

void TableView::placeFocusMark()
{
    QRect mark;
    if (hasFocus() && KeyboardFocus::keyboardInUse()) {
        const QRect rows = viewport()->geometry();
        if (!current_ || !metrics_.outline().contains(*current_)) {
            // Nothing to stand on: the list itself shows that it has the keys.
            mark = rows;
        } else if (TableViewCell* cell = cellForRow(*current_); cell && !cell->isHidden()) {
            mark = cell->geometry().translated(rows.topLeft()) & rows;
        }
    }
    if (mark.isEmpty()) {
        focusMark_->hide();
        return;
    }
    focusMark_->setGeometry(mark);
    focusMark_->raise();
    focusMark_->show();
}

void TableView::holdFocusOf(TableViewCell& cell, const IndexPath& indexPath)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != &cell && !cell.isAncestorOf(focused)))
        return;
    heldControl_ = RowControlPath::of(cell, *focused);
    current_ = indexPath;
    if (metrics_.height(metrics_.outline().entryOf(indexPath)) <= 0) {
        // Deleted in place, the row keeps no room: the list keeps the focus, at its neighbour.
        const int row = metrics_.outline().flatRowOf(indexPath);
        const std::optional<IndexPath> below = rowWithRoom(row, 1);
        current_ = below ? below : rowWithRoom(row, -1);
        heldControl_.reset();
    }
    KeyboardFocus::handOver(*this);
}

void TableView::returnHeldFocus()
{
    if (!heldControl_)
        return;
    if (!hasFocus() || !current_) {
        heldControl_.reset();
        return;
    }
    TableViewCell* cell = cellForRow(*current_);
    if (!cell)
        return;
    const RowControlPath path = *std::exchange(heldControl_, std::nullopt);
    QWidget* control = path.find(*cell);
    // A row without the control now (or without room) leaves the focus on the list, at the row.
    if (control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        KeyboardFocus::handOver(*control);
}

void TableView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!current_ && event->reason() != Qt::MouseFocusReason)
        current_ = topmostShownRow();
    placeFocusMark();
}

void TableView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A window that only lost its activation gets its focus back where it was.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        heldControl_.reset();
    placeFocusMark();
}

} // namespace vimble
