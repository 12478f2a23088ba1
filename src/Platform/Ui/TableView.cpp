#include "Platform/Ui/TableView.h"

#include "Platform/Ui/WidgetRegistry.h"

#include "Platform/Ui/UiEnvironment.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableViewCell.h"
#include "Platform/Ui/TableViewDataSource.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace vimble {

VIMBLE_REGISTER_WIDGET(TableView)

namespace {

constexpr int defaultRowHeight = 44;
constexpr int maximumLayoutPasses = 8;
constexpr Scheduler::Duration wheelRunPause { 300 };

/// The height a widget asks for at `width`, or -1 when it does not say.
int preferredHeight(QWidget& widget, int width)
{
    widget.ensurePolished();
    if (widget.hasHeightForWidth()) {
        const int height = widget.heightForWidth(width);
        if (height >= 0)
            return height;
    }
    return widget.sizeHint().height();
}

int rounded(qreal value)
{
    return int(std::lround(value));
}

} // namespace

TableView::TableView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , scheduler_(&Scheduler::main())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, 0);
}

TableView::~TableView()
{
    stopScrollAnimation();
}

// MARK: - Data

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    dataSource_ = dataSource;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    delegate_ = delegate;
}

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory)
{
    for (TableViewCell* cell : pool_.take(reuseIdentifier))
        cell->deleteLater();
    factories_.insert(reuseIdentifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier, const IndexPath&)
{
    const auto factory = factories_.constFind(reuseIdentifier);
    if (factory == factories_.constEnd() || !*factory)
        return nullptr;
    TableViewCell* cell = nullptr;
    auto& pool = pool_[reuseIdentifier];
    if (!pool.isEmpty()) {
        cell = pool.takeLast();
        cell->prepareForReuse();
    } else {
        cell = (*factory)();
        if (!cell)
            return nullptr;
        cell->setReuseIdentifier(reuseIdentifier);
        cell->setParent(viewport());
        cell->hide();
    }
    dequeuedDuringCall_.append(cell);
    return cell;
}

void TableView::reloadData()
{
    applyChanges({});
}

void TableView::readOutline()
{
    std::vector<int> rows;
    if (dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSections(*this));
        rows.reserve(size_t(sections));
        for (int section = 0; section < sections; ++section)
            rows.push_back(std::max(0, dataSource_->numberOfRows(*this, section)));
    }
    outline_.reset(rows);
}

int TableView::explicitRowHeight(const IndexPath& indexPath)
{
    const int height = delegate_ ? delegate_->heightForRow(*this, indexPath) : automaticDimension;
    return height < 0 ? automaticDimension : height;
}

void TableView::applyChanges(const std::vector<int>& previousRows, bool fadeInNewRows)
{
    const TableOutline previous = outline_;
    const std::vector<char> previousMeasured = measured_;
    const std::vector<char> previousExplicit = explicit_;
    std::vector<int> previousHeights(size_t(heights_.count()));
    for (int entry = 0; entry < heights_.count(); ++entry)
        previousHeights[size_t(entry)] = heights_.height(entry);
    QHash<int, Slot> previousCells;
    previousCells.swap(cells_);
    const std::optional<IndexPath> previousSelection = selected_;

    readOutline();

    // Each previous row goes to at most one new row.
    std::vector<int> newRowOfPrevious(size_t(previous.rowCount), -1);
    std::vector<int> previousRowOfNew(size_t(outline_.rowCount), -1);
    for (int row = 0; row < outline_.rowCount && row < int(previousRows.size()); ++row) {
        const int old = previousRows[size_t(row)];
        if (old >= 0 && old < previous.rowCount && newRowOfPrevious[size_t(old)] < 0) {
            newRowOfPrevious[size_t(old)] = row;
            previousRowOfNew[size_t(row)] = old;
        }
    }

    const int entries = outline_.entryCount();
    std::vector<int> heights(size_t(entries), 0);
    measured_.assign(size_t(entries), 0);
    explicit_.assign(size_t(entries), 0);
    for (int row = 0; row < outline_.rowCount; ++row) {
        const IndexPath indexPath = outline_.indexPathOfFlatRow(row);
        const size_t entry = size_t(outline_.entryOf(indexPath));
        const int given = explicitRowHeight(indexPath);
        if (given >= 0) {
            heights[entry] = given;
            explicit_[entry] = 1;
            measured_[entry] = 1;
        } else if (const int old = previousRowOfNew[size_t(row)]; old >= 0) {
            // The same item keeps what was measured for it.
            const size_t oldEntry = size_t(previous.entryOfFlatRow(old));
            heights[entry] = previousHeights[oldEntry];
            measured_[entry] = previousMeasured[oldEntry] && !previousExplicit[oldEntry];
        } else {
            heights[entry] = estimatedRowHeight_;
        }
    }

    QList<QPointer<QWidget>> previousHeaders = headerViews_.values();
    const std::vector<int> headerHeights = readSectionHeaders();
    for (int section = 0; section < outline_.sectionCount(); ++section) {
        const size_t entry = size_t(outline_.headerEntry[size_t(section)]);
        heights[entry] = headerHeights[size_t(section)];
        explicit_[entry] = 1;
        measured_[entry] = 1;
    }
    dropHeaderViews(previousHeaders);
    heights_.reset(heights);

    for (auto it = previousCells.cbegin(); it != previousCells.cend(); ++it) {
        const int newRow = previous.isHeader(it.key()) ? -1 : newRowOfPrevious[size_t(previous.flatRowOf(it.key()))];
        if (newRow >= 0)
            cells_.insert(outline_.entryOfFlatRow(newRow), it.value());
        else
            recycle(it.value().cell);
    }

    selected_.reset();
    if (previousSelection && previous.contains(*previousSelection)) {
        const int newRow = newRowOfPrevious[size_t(previous.flatRowOf(*previousSelection))];
        if (newRow >= 0)
            selected_ = outline_.indexPathOfFlatRow(newRow);
    }
    for (const Slot& slot : std::as_const(cells_))
        slot.cell->setSelected(selected_ && cellForRow(*selected_) == slot.cell);

    fadeInNewRows_ = fadeInNewRows && UiEnvironment::animationsEnabled();
    setNeedsLayout();
    fadeInNewRows_ = false;
}

std::vector<int> TableView::readSectionHeaders()
{
    headerViews_.clear();
    headerAutomatic_.assign(size_t(outline_.sectionCount()), 0);
    std::vector<int> heights(size_t(outline_.sectionCount()), 0);
    for (int section = 0; section < outline_.sectionCount(); ++section) {
        int height = delegate_ ? delegate_->heightForHeaderInSection(*this, section) : automaticDimension;
        if (height == 0)
            continue;
        QWidget* view = delegate_ ? delegate_->viewForHeaderInSection(*this, section) : nullptr;
        if (view) {
            if (view->parentWidget() != viewport())
                view->setParent(viewport());
            view->hide();
            headerViews_.insert(section, view);
        }
        if (height < 0) {
            headerAutomatic_[size_t(section)] = 1;
            height = measureHeader(section);
        }
        heights[size_t(section)] = height;
    }
    return heights;
}

int TableView::measureHeader(int section)
{
    QWidget* view = headerViews_.value(section);
    if (!view)
        return 0;
    const int height = preferredHeight(*view, rowWidth());
    return height >= 0 ? height : view->height();
}

void TableView::dropHeaderViews(const QList<QPointer<QWidget>>& previous)
{
    for (const QPointer<QWidget>& view : previous) {
        if (!view || view->parentWidget() != viewport())
            continue;
        bool kept = false;
        for (const QPointer<QWidget>& current : std::as_const(headerViews_))
            kept = kept || current == view;
        if (!kept) {
            view->hide();
            view->deleteLater();
        }
    }
}

// MARK: - Rows on screen

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const
{
    if (!outline_.contains(indexPath))
        return nullptr;
    return cells_.value(outline_.entryOf(indexPath)).cell;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        if (it.value().cell == cell)
            return outline_.indexPathOf(it.key());
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRow(const QPoint& viewportPoint) const
{
    const qint64 y = qint64(viewportPoint.y()) + offset_ - headerHeight();
    if (y < 0)
        return std::nullopt;
    const int entry = heights_.indexAt(y);
    if (entry >= heights_.count() || outline_.isHeader(entry))
        return std::nullopt;
    return outline_.indexPathOf(entry);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<int> entries = cells_.keys();
    std::sort(entries.begin(), entries.end());
    QList<IndexPath> result;
    for (int entry : entries)
        result.append(outline_.indexPathOf(entry));
    return result;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<int> entries = cells_.keys();
    std::sort(entries.begin(), entries.end());
    QList<TableViewCell*> result;
    for (int entry : entries)
        result.append(cells_.value(entry).cell);
    return result;
}

QRect TableView::rectForRow(const IndexPath& indexPath) const
{
    if (!outline_.contains(indexPath))
        return {};
    const int entry = outline_.entryOf(indexPath);
    return QRect(rounded(contentInset_.left), int(entryTop(entry)), rowWidth(), heights_.height(entry));
}

QRect TableView::rectForHeader(int section) const
{
    if (section < 0 || section >= outline_.sectionCount())
        return {};
    const int entry = outline_.headerEntry[size_t(section)];
    return QRect(rounded(contentInset_.left), int(entryTop(entry)), rowWidth(), heights_.height(entry));
}

// MARK: - Geometry

int TableView::rowWidth() const
{
    return std::max(0, viewport()->width() - rounded(contentInset_.horizontal()));
}

int TableView::headerHeight() const
{
    return tableHeaderView_ ? tableHeaderView_->height() : 0;
}

qint64 TableView::entryTop(int entry) const
{
    return headerHeight() + heights_.top(entry);
}

QSize TableView::contentSize() const
{
    return QSize(viewport()->width(), int(headerHeight() + heights_.total()));
}

EdgeInsets TableView::adjustedContentInset() const
{
    EdgeInsets insets = contentInset_;
    if (refreshInsetApplied_ && refreshControl_)
        insets.top += refreshControl_->sizeHint().height();
    return insets;
}

int TableView::adjustedTop() const
{
    return rounded(adjustedContentInset().top);
}

int TableView::minOffset() const
{
    return -adjustedTop();
}

int TableView::maxOffset() const
{
    const qint64 bottom = headerHeight() + heights_.total() + rounded(contentInset_.bottom) - viewport()->height();
    return int(std::max<qint64>(minOffset(), bottom));
}

int TableView::clamped(int offset) const
{
    return std::clamp(offset, minOffset(), maxOffset());
}

int TableView::offsetFor(int entry, ScrollPosition position) const
{
    const qint64 top = entryTop(entry);
    const qint64 bottom = top + heights_.height(entry);
    const int insetTop = adjustedTop();
    const int insetBottom = rounded(contentInset_.bottom);
    const int visibleHeight = viewport()->height() - insetTop - insetBottom;
    switch (position) {
    case ScrollPosition::top:
        return int(top - insetTop);
    case ScrollPosition::middle:
        return int((top + bottom) / 2 - insetTop - visibleHeight / 2);
    case ScrollPosition::bottom:
        return int(bottom + insetBottom - viewport()->height());
    case ScrollPosition::none:
        if (top < offset_ + insetTop)
            return int(top - insetTop);
        if (bottom > offset_ + insetTop + visibleHeight)
            return int(bottom + insetBottom - viewport()->height());
        return offset_;
    }
    return offset_;
}

// MARK: - Scrolling

void TableView::setContentOffset(const QPoint& offset, bool animated)
{
    stopScrollAnimation();
    pendingScroll_.reset();
    const int target = clamped(offset.y());
    if (animated && UiEnvironment::animationsEnabled() && isVisible() && target != offset_) {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(250);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(offset_);
        animation->setEndValue(target);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            offset_ = clamped(value.toInt());
            layoutRows();
        });
        scrollAnimation_ = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    offset_ = target;
    setNeedsLayout();
}

void TableView::stopScrollAnimation()
{
    if (scrollAnimation_)
        scrollAnimation_->stop();
}

void TableView::setContentInset(const EdgeInsets& insets)
{
    if (contentInset_ == insets)
        return;
    const bool atTop = offset_ <= minOffset();
    contentInset_ = insets;
    if (atTop)
        offset_ = minOffset();
    setNeedsLayout();
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    if (!outline_.contains(indexPath))
        return;
    stopScrollAnimation();
    if (!isVisible()) {
        pendingScroll_ = PendingScroll { indexPath, position };
        needsLayout_ = true;
        return;
    }
    layoutIfNeeded();
    const int target = clamped(offsetFor(outline_.entryOf(indexPath), position));
    if (animated && UiEnvironment::animationsEnabled() && target != offset_) {
        setContentOffset(QPoint(0, target), true);
        if (scrollAnimation_) {
            // Rows measured on the way can move the row; land on it exactly at the end.
            connect(scrollAnimation_, &QVariantAnimation::finished, this, [this, indexPath, position] {
                if (outline_.contains(indexPath))
                    scrollToRowNow(indexPath, position);
            });
            return;
        }
    }
    scrollToRowNow(indexPath, position);
}

void TableView::scrollToRowNow(const IndexPath& indexPath, ScrollPosition position)
{
    const int entry = outline_.entryOf(indexPath);
    for (int pass = 0; pass < maximumLayoutPasses; ++pass) {
        const int target = clamped(offsetFor(entry, position));
        if (pass > 0 && target == offset_)
            break;
        offset_ = target;
        layoutRows();
    }
}

void TableView::setEstimatedRowHeight(int height)
{
    estimatedRowHeight_ = std::max(0, height);
}

// MARK: - Views around the rows

void TableView::setTableHeaderView(QWidget* view)
{
    if (tableHeaderView_ != view) {
        if (tableHeaderView_ && tableHeaderView_->parentWidget() == viewport())
            tableHeaderView_->deleteLater();
        tableHeaderView_ = view;
        if (view) {
            view->setParent(viewport());
            view->show();
        }
    }
    setNeedsLayout();
}

void TableView::setBackgroundView(QWidget* view)
{
    if (backgroundView_ == view)
        return;
    if (backgroundView_ && backgroundView_->parentWidget() == viewport())
        backgroundView_->deleteLater();
    backgroundView_ = view;
    if (view) {
        view->setParent(viewport());
        view->setGeometry(viewport()->rect());
        view->lower();
        view->show();
    }
}

RefreshControl* TableView::refreshControl() const
{
    return refreshControl_;
}

void TableView::setRefreshControl(RefreshControl* control)
{
    if (refreshControl_ == control)
        return;
    if (refreshControl_)
        disconnect(refreshControl_, nullptr, this, nullptr);
    refreshControl_ = control;
    refreshInsetApplied_ = false;
    if (control) {
        control->setParent(viewport());
        control->hide();
        connect(control, &RefreshControl::refreshingChanged, this, &TableView::refreshingChanged);
        refreshingChanged(control->isRefreshing());
    }
    setNeedsLayout();
}

void TableView::refreshingChanged(bool refreshing)
{
    // A control shared by several tables makes room only in the one that shows it.
    const bool atTop = offset_ <= minOffset();
    refreshInsetApplied_ = refreshing && refreshControl_ && refreshControl_->parentWidget() == viewport();
    if (atTop)
        offset_ = minOffset();
    setNeedsLayout();
}

void TableView::beginUpdates()
{
}

void TableView::endUpdates()
{
    for (int row = 0; row < outline_.rowCount; ++row) {
        const IndexPath indexPath = outline_.indexPathOfFlatRow(row);
        const int entry = outline_.entryOf(indexPath);
        const int given = explicitRowHeight(indexPath);
        explicit_[size_t(entry)] = given >= 0;
        measured_[size_t(entry)] = given >= 0;
        if (given >= 0)
            heights_.setHeight(entry, given);
    }
    for (int section = 0; section < outline_.sectionCount(); ++section) {
        if (headerAutomatic_[size_t(section)])
            heights_.setHeight(outline_.headerEntry[size_t(section)], measureHeader(section));
    }
    setNeedsLayout();
}

// MARK: - Selection

void TableView::setAllowsSelection(bool allows)
{
    allowsSelection_ = allows;
    if (!allows && selected_)
        deselectRow(*selected_, false);
}

void TableView::selectRow(const std::optional<IndexPath>& indexPath, bool animated, ScrollPosition position)
{
    if (indexPath && !outline_.contains(*indexPath))
        return;
    setCellSelected(selected_, false);
    selected_ = indexPath;
    setCellSelected(selected_, true);
    if (indexPath && position != ScrollPosition::none)
        scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool)
{
    if (selected_ != indexPath)
        return;
    setCellSelected(selected_, false);
    selected_.reset();
}

void TableView::setCellSelected(const std::optional<IndexPath>& indexPath, bool selected)
{
    if (!indexPath)
        return;
    if (TableViewCell* cell = cellForRow(*indexPath))
        cell->setSelected(selected);
}

// MARK: - Layout

void TableView::setScheduler(Scheduler& scheduler)
{
    scheduler_ = &scheduler;
}

void TableView::setNeedsLayout()
{
    needsLayout_ = true;
    layoutRows();
}

void TableView::layoutIfNeeded()
{
    if (needsLayout_)
        layoutRows();
}

void TableView::layoutRows()
{
    if (inLayout_) {
        layoutAgain_ = true;
        return;
    }
    if (!isVisible()) {
        needsLayout_ = true;
        return;
    }
    QPointer<TableView> self(this);
    inLayout_ = true;
    for (int round = 0; round < maximumLayoutPasses; ++round) {
        layoutAgain_ = false;
        needsLayout_ = false;
        layoutOnce();
        if (!layoutAgain_)
            break;
    }
    inLayout_ = false;
    if (pendingScroll_) {
        const PendingScroll pending = *pendingScroll_;
        pendingScroll_.reset();
        if (outline_.contains(pending.indexPath))
            scrollToRowNow(pending.indexPath, pending.position);
    }
    if (offset_ != notifiedOffset_) {
        notifiedOffset_ = offset_;
        if (delegate_)
            delegate_->didScroll(*this);
    }
    if (fadeInNewRows_)
        fadeInPendingCells();
    if (self)
        notifyWillDisplay();
}

void TableView::fadeInPendingCells()
{
    for (const Slot& slot : std::as_const(cells_)) {
        if (!pendingWillDisplay_.contains(slot.serial) || slot.cell->graphicsEffect())
            continue;
        auto* effect = new QGraphicsOpacityEffect(slot.cell);
        effect->setOpacity(0);
        slot.cell->setGraphicsEffect(effect);
        auto* animation = new QPropertyAnimation(effect, "opacity", effect);
        animation->setDuration(200);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        QPointer<TableViewCell> cell(slot.cell);
        connect(animation, &QPropertyAnimation::finished, slot.cell, [cell] {
            if (cell)
                cell->setGraphicsEffect(nullptr);
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void TableView::layoutOnce()
{
    const int width = rowWidth();
    if (width != measuredWidth_) {
        measuredWidth_ = width;
        invalidateMeasuredHeights();
    }
    offset_ = clamped(offset_);
    for (int pass = 0; pass < maximumLayoutPasses; ++pass) {
        const bool atTop = offset_ <= minOffset();
        const bool atBottom = !atTop && offset_ >= maxOffset();
        // Rows measured above the first visible one must not move what the user sees.
        const int anchor = heights_.indexAt(qint64(offset_) - headerHeight());
        const qint64 anchorY = anchor < heights_.count() ? entryTop(anchor) - offset_ : 0;
        if (!fillVisibleEntries())
            break;
        if (atBottom)
            offset_ = maxOffset();
        else if (!atTop && anchor < heights_.count())
            offset_ = int(entryTop(anchor) - anchorY);
        offset_ = clamped(offset_);
    }
    recycleOutsideVisible();
    placeWidgets();
    updateScrollBar();
}

bool TableView::fillVisibleEntries()
{
    visibleFirst_ = 0;
    visibleLast_ = -1;
    const int count = heights_.count();
    if (count == 0)
        return false;
    const qint64 viewTop = qint64(offset_) - headerHeight();
    const qint64 viewBottom = viewTop + viewport()->height();
    int entry = heights_.indexAt(viewTop);
    // Empty rows exactly at the top edge count as shown.
    while (entry > 0 && heights_.height(entry - 1) == 0 && heights_.top(entry - 1) >= viewTop)
        --entry;
    visibleFirst_ = entry;
    bool changed = false;
    qint64 y = heights_.top(entry);
    for (; entry < count; ++entry) {
        if (y > viewBottom || (y == viewBottom && heights_.height(entry) > 0))
            break;
        if (!outline_.isHeader(entry)) {
            if (!cells_.contains(entry))
                makeCell(entry);
            changed = measureRow(entry) || changed;
        }
        y += heights_.height(entry);
    }
    visibleLast_ = entry - 1;
    return changed;
}

bool TableView::measureRow(int entry)
{
    if (measured_[size_t(entry)])
        return false;
    measured_[size_t(entry)] = 1;
    TableViewCell* cell = cells_.value(entry).cell;
    int height = cell ? preferredHeight(*cell, rowWidth()) : -1;
    if (height < 0)
        height = defaultRowHeight;
    if (height == heights_.height(entry))
        return false;
    heights_.setHeight(entry, height);
    return true;
}

void TableView::makeCell(int entry)
{
    const IndexPath indexPath = outline_.indexPathOf(entry);
    dequeuedDuringCall_.clear();
    TableViewCell* cell = dataSource_ ? dataSource_->cellForRow(*this, indexPath) : nullptr;
    // Cells dequeued but not handed back go back to their pool.
    const QList<TableViewCell*> dequeued = std::exchange(dequeuedDuringCall_, {});
    for (TableViewCell* other : dequeued) {
        if (other != cell)
            recycle(other);
    }
    if (!cell)
        cell = new TableViewCell;
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());
    cell->setHighlighted(false);
    cell->setSelected(selected_ == indexPath);
    const Slot slot { cell, nextSerial_++ };
    cells_.insert(entry, slot);
    pendingWillDisplay_.append(slot.serial);
}

void TableView::recycleOutsideVisible()
{
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it.key() < visibleFirst_ || it.key() > visibleLast_) {
            recycle(it.value().cell);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
}

void TableView::recycle(TableViewCell* cell)
{
    if (!cell)
        return;
    cell->hide();
    cell->setSelected(false);
    cell->setHighlighted(false);
    const QString& identifier = cell->reuseIdentifier();
    if (identifier.isEmpty() || !factories_.contains(identifier)) {
        // Not made for reuse; it may still be handling the event that led here.
        cell->deleteLater();
        return;
    }
    auto& pool = pool_[identifier];
    if (!pool.contains(cell))
        pool.append(cell);
}

void TableView::placeWidgets()
{
    const int left = rounded(contentInset_.left);
    const int width = rowWidth();
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        TableViewCell* cell = it.value().cell;
        const int height = heights_.height(it.key());
        if (height <= 0) {
            cell->hide();
            continue;
        }
        cell->setGeometry(left, int(entryTop(it.key()) - offset_), width, height);
        cell->show();
    }
    for (auto it = headerViews_.cbegin(); it != headerViews_.cend(); ++it) {
        if (!it.value())
            continue;
        const int entry = outline_.headerEntry[size_t(it.key())];
        const int height = heights_.height(entry);
        const bool shown = height > 0 && entry >= visibleFirst_ && entry <= visibleLast_;
        if (shown)
            it.value()->setGeometry(left, int(entryTop(entry) - offset_), width, height);
        it.value()->setVisible(shown);
    }
    if (tableHeaderView_)
        tableHeaderView_->setGeometry(left, -offset_, width, tableHeaderView_->height());
    if (refreshControl_ && refreshControl_->parentWidget() == viewport()) {
        const int height = refreshControl_->sizeHint().height();
        refreshControl_->setGeometry(0, -height - offset_, viewport()->width(), height);
        refreshControl_->setVisible(refreshInsetApplied_);
    }
    if (backgroundView_) {
        backgroundView_->setGeometry(viewport()->rect());
        backgroundView_->lower();
    }
}

void TableView::updateScrollBar()
{
    syncingScrollBar_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setRange(0, maxOffset() - minOffset());
    bar->setValue(offset_ - minOffset());
    syncingScrollBar_ = false;
}

void TableView::invalidateMeasuredHeights()
{
    // Old heights stay as estimates until the rows are seen again.
    for (size_t entry = 0; entry < measured_.size(); ++entry) {
        if (!explicit_[entry])
            measured_[entry] = 0;
    }
    for (int section = 0; section < outline_.sectionCount(); ++section) {
        if (headerAutomatic_[size_t(section)])
            heights_.setHeight(outline_.headerEntry[size_t(section)], measureHeader(section));
    }
}

void TableView::notifyWillDisplay()
{
    if (pendingWillDisplay_.isEmpty())
        return;
    const QList<quint64> pending = std::exchange(pendingWillDisplay_, {});
    std::vector<std::pair<int, quint64>> shown;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        if (pending.contains(it.value().serial))
            shown.emplace_back(it.key(), it.value().serial);
    }
    std::sort(shown.begin(), shown.end());
    QPointer<TableView> self(this);
    for (const auto& [entry, serial] : shown) {
        if (!self || !delegate_)
            return;
        // The delegate may change the data meanwhile: find where the cell is now.
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
            if (it.value().serial == serial) {
                delegate_->willDisplay(*this, *it.value().cell, outline_.indexPathOf(it.key()));
                break;
            }
        }
    }
}

void TableView::scrollContentsBy(int, int)
{
    if (syncingScrollBar_)
        return;
    stopScrollAnimation();
    offset_ = verticalScrollBar()->value() + minOffset();
    layoutRows();
}

bool TableView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        setNeedsLayout();
    return QAbstractScrollArea::viewportEvent(event);
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    layoutRows();
}

// MARK: - Input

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

void TableView::wheelEvent(QWheelEvent* event)
{
    const bool atTop = offset_ <= minOffset();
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
    if (refreshControl_ && minOffset() - wanted >= refreshPullDistance)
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
