/*
 * Lays out a scrolling list of sections and rows, giving widgets only to the entries in view.
 * offset_ is the content coordinate at the viewport's top edge. metrics_ holds the outline and
 * each entry's estimated, given or measured height, and cells_ maps on-screen entries to a cell
 * and a serial. applyChanges reads new counts from the data source, carries cells, selection, the
 * current row and the reading position over through a row match, then lays out. Every change ends
 * in layoutRows, which repeats layoutOnce while nested layouts ask for more, then runs a pending
 * scroll and the delegate callbacks.
 */
#include "Platform/Ui/TableView.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/KeyboardFocus.h"
#include "Platform/Ui/PreferredHeight.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableFocusMark.h"
#include "Platform/Ui/TableRowMatch.h"
#include "Platform/Ui/TableScrollBarStyle.h"
#include "Platform/Ui/TableViewDataSource.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace vimble {

VIMBLE_REGISTER_WIDGET(TableView)

namespace {

// Height given to a row whose cell reports no preferred height.
constexpr int defaultRowHeight = 44;
// Caps the layout rounds, the passes within one layout and scrollToEntriesNow's passes, so heights
// that keep changing cannot loop forever.
constexpr int maximumLayoutPasses = 8;

// Nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(qreal value)
{
    return int(std::lround(value));
}

} // namespace

// The reuse pool and the header list both put their widgets under the viewport, so every row and
// header scrolls inside it.
TableView::TableView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , scheduler_(&Scheduler::main())
    , pool_(*viewport())
    , headers_(*viewport())
    , focusMark_(new TableFocusMark(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // The bar lies over the rows: one that took room beside them would narrow every row (and
    // measure it again) whenever a list grows just past the window's height.
    auto* barStyle = new TableScrollBarStyle;
    barStyle->setParent(this);
    verticalScrollBar()->setStyle(barStyle);
    verticalScrollBar()->setSingleStep(20);
    // Empty until the first layout sets the real range in updateScrollBar.
    verticalScrollBar()->setRange(0, 0);
    // The focus mark is placed again whenever keyboard use starts or stops.
    KeyboardFocus::onKeyboardUseChanged(*this, [this] { placeFocusMark(); });
}

TableView::~TableView()
{
    // A running scroll animation would keep writing offset_ and laying out, so it is stopped
    // before the table is torn down.
    stopScrollAnimation();
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    dataSource_ = dataSource;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    delegate_ = delegate;
}

void TableView::setScheduler(Scheduler& scheduler)
{
    scheduler_ = &scheduler;
}

// MARK: - Reuse pool

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory)
{
    pool_.registerFactory(reuseIdentifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCell(const QString& reuseIdentifier, const IndexPath&)
{
    // The index path plays no part: cells are handed out by identifier only.
    return pool_.dequeue(reuseIdentifier);
}

// MARK: - Snapshot application

void TableView::reloadData()
{
    // A reload is a change with an empty list of previous rows and the other arguments at their
    // defaults.
    applyChanges({});
}

void TableView::applyChanges(const std::vector<int>& previousRows, bool fadeInNewRows,
                             const std::vector<int>& previousRecordRows)
{
    // The old outline is copied before anything changes, since every step below maps old entries
    // to new ones.
    const TableOutline previous = metrics_.outline();
    // Reading anchors are taken while cells_ and offset_ still describe the old layout.
    const std::vector<ReadingAnchor> anchors = keepsReadingPosition_ ? readingAnchors() : std::vector<ReadingAnchor> {};
    // cells_ is rebuilt below from the cells whose rows survive; the rest go back to the pool.
    std::map<int, Slot> previousCells = std::exchange(cells_, {});
    const std::optional<IndexPath> previousSelection = selected_;

    const TableOutline outline = readOutline();
    const TableRowMatch match(previousRows, previous.rowCount, outline.rowCount);
    // A record shown anew (a topic with a new message) is still the row the person was on.
    const TableRowMatch records = previousRecordRows.empty()
        ? match
        : TableRowMatch(previousRecordRows, previous.rowCount, outline.rowCount);
    // Cells whose row is gone pass their focus to holdFocusOf before they are recycled further
    // down.
    for (const auto& [entry, slot] : previousCells) {
        if (!previous.isHeader(entry) && match.newRowOfPrevious[size_t(previous.flatRowOf(entry))] < 0)
            holdFocusOf(*slot.cell, previous.indexPathOf(entry));
    }
    metrics_.reshape(outline, match, estimatedRowHeight_);
    // Only fixed heights from the delegate are set here; automatic rows are left as reshape set
    // them.
    for (int row = 0; row < outline.rowCount; ++row) {
        const IndexPath indexPath = outline.indexPathOfFlatRow(row);
        if (const int given = givenRowHeight(indexPath); given >= 0)
            metrics_.setGivenHeight(outline.entryOf(indexPath), given);
    }
    // Headers are read at the current row width, and automatic ones are measured at once.
    const std::vector<int> headerHeights = headers_.read(*this, delegate_, outline.sectionCount(), rowWidth());
    for (int section = 0; section < outline.sectionCount(); ++section)
        metrics_.setHeaderHeight(section, headerHeights[size_t(section)]);
    // The first old anchor in row order whose row survives fixes the new offset, so that row stays
    // at the same screen Y. Example: an anchor 30 pixels below the top edge whose row now starts
    // at 500 gives offset 470. The anchor stays set so the next layout keeps that row in place
    // while rows are measured.
    readingAnchor_.reset();
    for (const ReadingAnchor& anchor : anchors) {
        const int newRow = match.newRowOfPrevious[size_t(anchor.row)];
        if (newRow >= 0) {
            readingAnchor_ = ReadingAnchor { outline.entryOfFlatRow(newRow), anchor.screenY };
            offset_ = int(entryTop(readingAnchor_->row) - anchor.screenY);
            break;
        }
    }

    // Rows that keep their item keep their widget.
    for (const auto& [entry, slot] : previousCells) {
        // Headers never own cells, so any header entry is recycled rather than carried over.
        const int newRow = previous.isHeader(entry) ? -1 : match.newRowOfPrevious[size_t(previous.flatRowOf(entry))];
        if (newRow >= 0)
            cells_.emplace(outline.entryOfFlatRow(newRow), slot);
        else
            pool_.recycle(slot.cell);
    }
    // Selection follows the record match, so a row replaced by a new copy of the same record stays
    // selected. A selection outside the old outline is dropped.
    selected_.reset();
    if (previousSelection && previous.contains(*previousSelection)) {
        const int newRow = records.newRowOfPrevious[size_t(previous.flatRowOf(*previousSelection))];
        if (newRow >= 0)
            selected_ = outline.indexPathOfFlatRow(newRow);
    }
    // Carried cells may hold a stale selected state, so each is set again against the one selected
    // row.
    const TableViewCell* selectedCell = selected_ ? cellForRow(*selected_) : nullptr;
    for (const auto& [entry, slot] : cells_)
        slot.cell->setSelected(slot.cell == selectedCell);
    const std::optional<IndexPath> previousCurrent = current_;
    // The current row also follows the record match. A held control survives only when the current
    // row continues the one it was on.
    current_ = followCurrentRow(previous, records);
    if (heldControl_ && !continuesRow(previous, previousCurrent, records))
        heldControl_.reset();

    // The fade flag is live only during this layout. If the table is hidden, the layout is
    // deferred and the new rows appear without fading.
    fadeInNewRows_ = fadeInNewRows && UiEnvironment::animationsEnabled();
    setNeedsLayout();
    fadeInNewRows_ = false;
}

// True when the old current row maps to where current_ is now, or when current_'s row is new with
// no old counterpart. False if either row is absent or the old one is not in the previous outline.
bool TableView::continuesRow(const TableOutline& previous, const std::optional<IndexPath>& row,
                             const TableRowMatch& match) const
{
    if (!row || !current_ || !previous.contains(*row))
        return false;
    // Its own item still there, or a new one in its place (the row made again): not a neighbour.
    const int now = metrics_.outline().flatRowOf(*current_);
    return match.newRowOfPrevious[size_t(previous.flatRowOf(*row))] == now || match.previousRowOfNew[size_t(now)] < 0;
}

std::vector<TableView::ReadingAnchor> TableView::readingAnchors() const
{
    std::vector<ReadingAnchor> anchors;
    // A table at the top gives no anchors, so it stays at the top after a change.
    if (isAtTop())
        return anchors;
    const TableOutline& outline = metrics_.outline();
    for (const auto& [entry, slot] : cells_) {
        const qint64 top = entryTop(entry);
        // Rows scrolled out above the top edge are not being read.
        if (top + metrics_.height(entry) <= offset_)
            continue;
        // screenY is the row's top relative to the viewport's top edge; it is negative for a row
        // cut off above it.
        anchors.push_back({ outline.flatRowOf(entry), top - offset_ });
    }
    return anchors;
}

TableOutline TableView::readOutline()
{
    std::vector<int> rows;
    if (dataSource_) {
        // Negative counts from the data source count as zero; without a data source the outline is
        // empty.
        const int sections = std::max(0, dataSource_->numberOfSections(*this));
        rows.reserve(size_t(sections));
        for (int section = 0; section < sections; ++section)
            rows.push_back(std::max(0, dataSource_->numberOfRows(*this, section)));
    }
    TableOutline outline;
    outline.reset(rows);
    return outline;
}

int TableView::givenRowHeight(const IndexPath& indexPath)
{
    const int height = delegate_ ? delegate_->heightForRow(*this, indexPath) : automaticDimension;
    // Any negative height from the delegate, or no delegate at all, means automatic.
    return height < 0 ? automaticDimension : height;
}

void TableView::remeasureAutomaticHeaders()
{
    for (int section = 0; section < metrics_.outline().sectionCount(); ++section) {
        if (const std::optional<int> height = headers_.automaticHeight(section, rowWidth()))
            metrics_.setHeaderHeight(section, *height);
    }
}

// Nothing to prepare: all the work happens in endUpdates.
void TableView::beginUpdates()
{
}

void TableView::endUpdates()
{
    // The outline is not read again, so only heights change here; row and section counts must stay
    // as they were.
    const TableOutline& outline = metrics_.outline();
    for (int row = 0; row < outline.rowCount; ++row) {
        const IndexPath indexPath = outline.indexPathOfFlatRow(row);
        // Unlike applyChanges, every row is passed here, automatic ones included.
        metrics_.setGivenHeight(outline.entryOf(indexPath), givenRowHeight(indexPath));
    }
    remeasureAutomaticHeaders();
    setNeedsLayout();
}

// MARK: - Rows on screen

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const
{
    // Only rows that own a cell answer, which after a layout are the rows in view; others give
    // null.
    if (!metrics_.outline().contains(indexPath))
        return nullptr;
    const auto found = cells_.find(metrics_.outline().entryOf(indexPath));
    return found == cells_.end() ? nullptr : found->second.cell;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    // A linear search over the cells in view.
    for (const auto& [entry, slot] : cells_) {
        if (slot.cell == cell)
            return metrics_.outline().indexPathOf(entry);
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRow(const QPoint& viewportPoint) const
{
    // Viewport Y becomes a Y among the rows, below the table header. Example: point 10, offset 100
    // and header 50 give 60. A point over the header gives a negative value and no row.
    const qint64 y = qint64(viewportPoint.y()) + offset_ - headerHeight();
    if (y < 0)
        return std::nullopt;
    const int entry = metrics_.entryAt(y);
    // Past the last entry, or on a section header, there is no row.
    if (entry >= metrics_.count() || metrics_.outline().isHeader(entry))
        return std::nullopt;
    return metrics_.outline().indexPathOf(entry);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    // In entry order, the order of cells_.
    QList<IndexPath> result;
    for (const auto& [entry, slot] : cells_)
        result.append(metrics_.outline().indexPathOf(entry));
    return result;
}

bool TableView::isRowInView(const IndexPath& indexPath) const
{
    // The rows in the visible area are the ones with widgets, kept so by every layout of a shown table.
    return isVisible() && cellForRow(indexPath) != nullptr;
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<TableViewCell*> result;
    for (const auto& [entry, slot] : cells_)
        result.append(slot.cell);
    return result;
}

QRect TableView::rectForRow(const IndexPath& indexPath) const
{
    // In content coordinates with the table header included, not viewport ones; an unknown path
    // gives an empty rect.
    if (!metrics_.outline().contains(indexPath))
        return {};
    const int entry = metrics_.outline().entryOf(indexPath);
    return QRect(rounded(contentInset_.left), int(entryTop(entry)), rowWidth(), metrics_.height(entry));
}

QRect TableView::rectForHeader(int section) const
{
    // A section out of range gives an empty rect.
    if (section < 0 || section >= metrics_.outline().sectionCount())
        return {};
    const int entry = metrics_.outline().headerEntry[size_t(section)];
    return QRect(rounded(contentInset_.left), int(entryTop(entry)), rowWidth(), metrics_.height(entry));
}

// MARK: - Geometry

int TableView::rowWidth() const
{
    // Viewport width less the left and right insets, never below zero.
    return std::max(0, viewport()->width() - rounded(contentInset_.horizontal()));
}

int TableView::headerHeight() const
{
    // The table header's own height is used as it stands; placeWidgets sets only its position and
    // width.
    return tableHeaderView_ ? tableHeaderView_->height() : 0;
}

qint64 TableView::entryTop(int entry) const
{
    return headerHeight() + metrics_.top(entry);
}

QSize TableView::contentSize() const
{
    // The width is the whole viewport, not the row width.
    return QSize(viewport()->width(), int(headerHeight() + metrics_.total()));
}

EdgeInsets TableView::adjustedContentInset() const
{
    EdgeInsets insets = contentInset_;
    // While this table shows the refresh control as refreshing, the control's height is added to
    // the top inset.
    if (refreshInsetApplied_ && refreshControl_)
        insets.top += refreshControl_->sizeHint().height();
    return insets;
}

TableScrollRange TableView::scrollRange() const
{
    // Only the top inset includes the refresh control; the bottom one is the plain content inset.
    return { rounded(adjustedContentInset().top), rounded(contentInset_.bottom), viewport()->height(),
             headerHeight() + metrics_.total() };
}

int TableView::offsetFor(int firstEntry, int lastEntry, ScrollPosition position) const
{
    // Spans from the first entry's top to the last entry's bottom; callers clamp the result.
    return scrollRange().offsetShowing(entryTop(firstEntry), entryTop(lastEntry) + metrics_.height(lastEntry), position,
                                       offset_);
}

void TableView::setEstimatedRowHeight(int height)
{
    // Negative values become zero; the estimate is used when applyChanges reshapes the metrics.
    estimatedRowHeight_ = std::max(0, height);
}

// MARK: - Views around the rows

void TableView::setTableHeaderView(QWidget* view)
{
    // The old header is deleted only if it is still under the viewport; one moved elsewhere is
    // left to its new parent.
    if (tableHeaderView_ != view) {
        if (tableHeaderView_ && tableHeaderView_->parentWidget() == viewport())
            tableHeaderView_->deleteLater();
        tableHeaderView_ = view;
        if (view) {
            view->setParent(viewport());
            view->show();
        }
    }
    // Layout is requested even for the same view, so setting it again picks up a change in its
    // height.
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
        // Lowered beneath the rows and headers already in the viewport.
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
    // The old control's signals stop reaching this table.
    if (refreshControl_)
        disconnect(refreshControl_, nullptr, this, nullptr);
    refreshControl_ = control;
    refreshInsetApplied_ = false;
    if (control) {
        control->setParent(viewport());
        // It stays hidden until placeWidgets shows it while refreshing.
        control->hide();
        connect(control, &RefreshControl::refreshingChanged, this, &TableView::refreshingChanged);
        // Applies the control's present state at once.
        refreshingChanged(control->isRefreshing());
    }
    setNeedsLayout();
}

void TableView::refreshingChanged(bool refreshing)
{
    // A control shared by several tables makes room only in the one that shows it.
    const bool atTop = isAtTop();
    refreshInsetApplied_ = refreshing && refreshControl_ && refreshControl_->parentWidget() == viewport();
    // Whether the table was at the top is read before the inset changes, so a table at the top
    // follows the new smallest offset. Example: with no inset, a 60-pixel control moves it from 0
    // to -60 and the control comes into view.
    if (atTop)
        offset_ = scrollRange().minOffset();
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
    // A path outside the outline is ignored; nullopt clears the selection.
    if (indexPath && !metrics_.outline().contains(*indexPath))
        return;
    setCellSelected(selected_, false);
    selected_ = indexPath;
    setCellSelected(selected_, true);
    // With position none, the row is not scrolled to.
    if (indexPath && position != ScrollPosition::none)
        scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool)
{
    // Only the selected row can be deselected; the animated flag is not used.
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

// MARK: - Virtualisation and layout

void TableView::setNeedsLayout()
{
    // Layout runs now, not later, unless the table is hidden or already in the middle of a layout.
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
    // A layout requested from inside a layout, for example while a cell is measured, runs as one
    // more round of the loop below.
    if (inLayout_) {
        layoutAgain_ = true;
        return;
    }
    // A hidden table only marks itself; showEvent lays it out.
    if (!isVisible()) {
        needsLayout_ = true;
        return;
    }
    // The delegate callbacks below may delete the table.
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
    // The reading anchor serves only the first layout that runs after applyChanges.
    readingAnchor_.reset();
    // A scroll requested while hidden runs now, if its row still exists.
    if (pendingScroll_) {
        const PendingScroll pending = *std::exchange(pendingScroll_, std::nullopt);
        if (metrics_.outline().contains(pending.indexPath))
            scrollToRowNow(pending.indexPath, pending.position);
    }
    // didScroll fires once per change of offset since the last call, not once per pass.
    if (offset_ != notifiedOffset_) {
        notifiedOffset_ = offset_;
        if (delegate_)
            delegate_->didScroll(*this);
    }
    if (fadeInNewRows_)
        fadeInPendingCells();
    if (self)
        notifyWillDisplay();
    if (self)
        returnHeldFocus();
}

void TableView::layoutOnce()
{
    const int width = rowWidth();
    // A new width invalidates measured heights, and automatic headers are measured again at it.
    if (width != measuredWidth_) {
        measuredWidth_ = width;
        // Old heights stay as estimates until the rows are seen again.
        metrics_.forgetMeasuredHeights();
        remeasureAutomaticHeaders();
    }
    // Clamped first, since the range may have shrunk since the last layout.
    offset_ = clamped(offset_);
    // Rows that have left the view give their cells back before the rows coming into view ask
    // for cells, so that a cell goes from one row to the other without being hidden and shown.
    if (metrics_.count() > 0) {
        const qint64 viewTop = qint64(offset_) - headerHeight();
        recycleOutside(metrics_.firstEntryShownFrom(viewTop), metrics_.entryAt(viewTop + viewport()->height()));
    }
    for (int pass = 0; pass < maximumLayoutPasses; ++pass) {
        const TableScrollRange range = scrollRange();
        // The edges are judged on each pass. A reading anchor overrides both, so a changed list
        // keeps the row being read even at the top or bottom.
        const bool atTop = !readingAnchor_ && offset_ <= range.minOffset();
        const bool atBottom = !readingAnchor_ && !atTop && offset_ >= range.maxOffset();
        // Rows measured above the first visible one (or above the row being read) must not move
        // what the user sees.
        int anchor = metrics_.entryAt(qint64(offset_) - headerHeight());
        // Example: an anchor row at 400 with offset 380 gives anchorY 20. If rows above it measure
        // 30 pixels taller, its top becomes 430 and the offset becomes 410.
        qint64 anchorY = anchor < metrics_.count() ? entryTop(anchor) - offset_ : 0;
        if (readingAnchor_) {
            anchor = readingAnchor_->row;
            anchorY = readingAnchor_->screenY;
        }
        // A table held at its bottom measures its last screenful first and stays pinned to the
        // end.
        if (atBottom && measureLastRows())
            offset_ = scrollRange().maxOffset();
        // Passes stop once no visible row changed height.
        if (!fillVisibleEntries())
            break;
        if (atBottom)
            offset_ = scrollRange().maxOffset();
        else if (!atTop && anchor < metrics_.count())
            offset_ = int(entryTop(anchor) - anchorY);
        offset_ = clamped(offset_);
    }
    // Drops cells left outside the final visible range, including ones made only to measure rows
    // out of view.
    recycleOutside(visibleFirst_, visibleLast_);
    placeWidgets();
    // Cells recycled in this layout and not reused are hidden only now.
    pool_.hideIdle();
    updateScrollBar();
}

bool TableView::fillVisibleEntries()
{
    // An empty table leaves first 0 and last -1, so recycleOutside then gives back every cell.
    visibleFirst_ = 0;
    visibleLast_ = -1;
    const int count = metrics_.count();
    if (count == 0)
        return false;
    const qint64 viewTop = qint64(offset_) - headerHeight();
    const qint64 viewBottom = viewTop + viewport()->height();
    int entry = metrics_.firstEntryShownFrom(viewTop);
    visibleFirst_ = entry;
    bool changed = false;
    // Each row is measured before its height counts towards the bottom edge.
    for (qint64 y = metrics_.top(entry); entry < count; y += metrics_.height(entry), ++entry) {
        // A row starting exactly at the bottom edge is out of view, unless it has zero height.
        if (y > viewBottom || (y == viewBottom && metrics_.height(entry) > 0))
            break;
        // Section headers have no cells; they only add their height.
        if (metrics_.outline().isHeader(entry))
            continue;
        if (!cells_.contains(entry))
            makeCell(entry);
        changed = measureRow(entry) || changed;
    }
    // The range includes headers, and placeWidgets shows a header only inside it.
    visibleLast_ = entry - 1;
    return changed;
}

bool TableView::measureLastRows()
{
    // Measured from the top down, a list held at its bottom would find one more row each time
    // its end moved, and a jump to the end would stop short of it.
    bool changed = false;
    qint64 covered = 0;
    // Walks up from the last entry until the rows covered fill the viewport. Example: a 600-pixel
    // viewport over rows of 200 measures the last three.
    for (int entry = metrics_.count() - 1; entry >= 0 && covered < viewport()->height(); --entry) {
        if (!metrics_.outline().isHeader(entry))
            changed = measureRow(entry) || changed;
        covered += metrics_.height(entry);
    }
    return changed;
}

bool TableView::measureRow(int entry)
{
    // A row that needs no measuring returns false and costs nothing.
    if (!metrics_.needsMeasuring(entry))
        return false;
    // A row out of view is measured in a cell of its own, which the next layout gives back.
    if (!cells_.contains(entry))
        makeCell(entry);
    const auto found = cells_.find(entry);
    int height = found != cells_.end() ? preferredHeight(*found->second.cell, rowWidth()) : -1;
    // With no preferred height, the row falls back to 44.
    if (height < 0)
        height = defaultRowHeight;
    // Returns whether the stored height changed, which decides whether layout must run another
    // pass.
    return metrics_.setMeasuredHeight(entry, height);
}

void TableView::makeCell(int entry)
{
    const IndexPath indexPath = metrics_.outline().indexPathOf(entry);
    pool_.beginRequest();
    TableViewCell* cell = dataSource_ ? dataSource_->cellForRow(*this, indexPath) : nullptr;
    pool_.endRequest(cell);
    // Without a data source, or when it returns null, a bare cell fills the row.
    if (!cell)
        cell = new TableViewCell;
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());
    // A reused cell may carry state from its last row.
    cell->setHighlighted(false);
    cell->setSelected(selected_ == indexPath);
    // The serial tells this cell apart from later cells of the same entry, so willDisplay and the
    // fade can find it after rows move.
    const Slot slot { cell, nextSerial_++ };
    cells_.insert_or_assign(entry, slot);
    pendingWillDisplay_.append(slot.serial);
}

void TableView::recycleOutside(int first, int last)
{
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->first < first || it->first > last) {
            holdFocusOf(*it->second.cell, metrics_.outline().indexPathOf(it->first));
            // Hiding waits until the layout ends, so a cell taken again for a row coming into view
            // is never hidden and shown.
            pool_.recycle(it->second.cell, TableCellPool::Hiding::afterLayout);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
}

void TableView::placeWidgets()
{
    const int left = rounded(contentInset_.left);
    const int width = rowWidth();
    for (const auto& [entry, slot] : cells_) {
        const int height = metrics_.height(entry);
        // A zero-height row keeps its cell but hides it, passing on focus first.
        if (height <= 0) {
            holdFocusOf(*slot.cell, metrics_.outline().indexPathOf(entry));
            slot.cell->hide();
            continue;
        }
        // Viewport coordinates: the content top minus the offset.
        slot.cell->setGeometry(left, int(entryTop(entry) - offset_), width, height);
        slot.cell->show();
    }
    for (auto it = headers_.views().cbegin(); it != headers_.views().cend(); ++it) {
        if (!it.value())
            continue;
        const int entry = metrics_.outline().headerEntry[size_t(it.key())];
        const int height = metrics_.height(entry);
        // A header is shown only if it has height and lies in the range fillVisibleEntries walked.
        const bool shown = height > 0 && entry >= visibleFirst_ && entry <= visibleLast_;
        if (shown)
            it.value()->setGeometry(left, int(entryTop(entry) - offset_), width, height);
        it.value()->setVisible(shown);
    }
    // The table header sits at content Y 0, above the first section.
    if (tableHeaderView_)
        tableHeaderView_->setGeometry(left, -offset_, width, tableHeaderView_->height());
    if (refreshControl_ && refreshControl_->parentWidget() == viewport()) {
        const int height = refreshControl_->sizeHint().height();
        // Placed just above the content's top, so it comes into view when the offset goes
        // negative. Example: with no inset and a 60-pixel control, offset -60 puts it at Y 0.
        refreshControl_->setGeometry(0, -height - offset_, viewport()->width(), height);
        refreshControl_->setVisible(refreshInsetApplied_);
    }
    if (backgroundView_) {
        backgroundView_->setGeometry(viewport()->rect());
        // Lowered again on every layout, so cells shown since then stay above it.
        backgroundView_->lower();
    }
    placeFocusMark();
}

void TableView::updateScrollBar()
{
    const TableScrollRange range = scrollRange();
    // Set while the bar is updated, so scrollContentsBy ignores the scroll this causes.
    syncingScrollBar_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewport()->height()));
    // The bar starts at 0, so offsets are shifted by the smallest one. Example: offsets from -60
    // to 940 give a range of 0 to 1000, and offset 0 puts the bar at 60.
    bar->setRange(0, range.maxOffset() - range.minOffset());
    bar->setValue(offset_ - range.minOffset());
    syncingScrollBar_ = false;
}

void TableView::fadeInPendingCells()
{
    for (const auto& [entry, slot] : cells_) {
        // Only cells made in this layout that are not already fading get the effect.
        if (!pendingWillDisplay_.contains(slot.serial) || slot.cell->graphicsEffect())
            continue;
        auto* effect = new QGraphicsOpacityEffect(slot.cell);
        effect->setOpacity(0);
        slot.cell->setGraphicsEffect(effect);
        // The animation belongs to the effect, and the effect to the cell, so a deleted cell takes
        // both with it.
        auto* animation = new QPropertyAnimation(effect, "opacity", effect);
        animation->setDuration(200);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        QPointer<TableViewCell> cell(slot.cell);
        // When done, the effect is removed; the guard covers a cell deleted in the meantime.
        connect(animation, &QPropertyAnimation::finished, slot.cell, [cell] {
            if (cell)
                cell->setGraphicsEffect(nullptr);
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void TableView::notifyWillDisplay()
{
    if (pendingWillDisplay_.isEmpty())
        return;
    // Cleared before any callback, so cells made by layouts the delegate triggers are collected
    // for a later round.
    const QList<quint64> pending = std::exchange(pendingWillDisplay_, {});
    std::vector<quint64> shown;  // in row order
    // Only cells still on screen are reported, in row order.
    for (const auto& [entry, slot] : cells_) {
        if (pending.contains(slot.serial))
            shown.push_back(slot.serial);
    }
    QPointer<TableView> self(this);
    for (const quint64 serial : shown) {
        if (!self || !delegate_)
            return;
        // The delegate may change the data meanwhile: find where the cell is now.
        for (const auto& [entry, slot] : cells_) {
            if (slot.serial == serial) {
                delegate_->willDisplay(*this, *slot.cell, metrics_.outline().indexPathOf(entry));
                break;
            }
        }
    }
}

bool TableView::viewportEvent(QEvent* event)
{
    // A resize can change the row width, which makes the rows be measured again.
    if (event->type() == QEvent::Resize)
        setNeedsLayout();
    return QAbstractScrollArea::viewportEvent(event);
}

void TableView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Back from the screen its row opened, the row is no longer drawn chosen.
    if (!event->spontaneous() && std::exchange(deselectsWhenShown_, false) && selected_)
        deselectRow(*selected_, true);
    // Runs any layout deferred while hidden, and any pending scroll with it.
    layoutRows();
}

void TableView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    // Hidden with its screen, not with a minimised window.
    if (!event->spontaneous() && selected_)
        deselectsWhenShown_ = true;
}

// MARK: - Scrolling

void TableView::setContentOffset(const QPoint& offset, bool animated)
{
    // A new offset cancels any running animation and any scroll waiting for the table to be shown.
    stopScrollAnimation();
    pendingScroll_.reset();
    const int target = clamped(offset.y());
    // Animates only when shown, with animations on and a real move; otherwise it jumps.
    if (animated && UiEnvironment::animationsEnabled() && isVisible() && target != offset_) {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(250);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(offset_);
        animation->setEndValue(target);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            // Each frame is clamped again, since rows measured on the way can change the range.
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
    // As with the refresh control, a table at the top stays at the new smallest offset.
    const bool atTop = isAtTop();
    contentInset_ = insets;
    if (atTop)
        offset_ = scrollRange().minOffset();
    setNeedsLayout();
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    if (!metrics_.outline().contains(indexPath))
        return;
    stopScrollAnimation();
    // A hidden table remembers the scroll and performs it after the layout that follows showing.
    if (!isVisible()) {
        pendingScroll_ = PendingScroll { indexPath, position };
        needsLayout_ = true;
        return;
    }
    // Heights must be current before the target is computed.
    layoutIfNeeded();
    const int entry = metrics_.outline().entryOf(indexPath);
    const int target = clamped(offsetFor(entry, entry, position));
    if (animated && UiEnvironment::animationsEnabled() && target != offset_) {
        setContentOffset(QPoint(0, target), true);
        if (scrollAnimation_) {
            // Rows measured on the way can move the row; land on it exactly at the end.
            connect(scrollAnimation_, &QVariantAnimation::finished, this, [this, indexPath, position] {
                if (metrics_.outline().contains(indexPath))
                    scrollToRowNow(indexPath, position);
            });
            return;
        }
    }
    // Reached when not animated, or when no animation started.
    scrollToRowNow(indexPath, position);
}

void TableView::scrollToRowNow(const IndexPath& indexPath, ScrollPosition position)
{
    const int entry = metrics_.outline().entryOf(indexPath);
    scrollToEntriesNow(entry, entry, position);
}

void TableView::scrollToEntriesNow(int firstEntry, int lastEntry, ScrollPosition position)
{
    // Each layout can measure rows near the target and move it, so the offset is set and laid out
    // again until it stops changing. The first pass always lays out.
    for (int pass = 0; pass < maximumLayoutPasses; ++pass) {
        const int target = clamped(offsetFor(firstEntry, lastEntry, position));
        if (pass > 0 && target == offset_)
            break;
        offset_ = target;
        layoutRows();
    }
}

void TableView::scrollContentsBy(int, int)
{
    if (syncingScrollBar_)
        return;
    stopScrollAnimation();
    // Turns the bar's value back into an offset: value 60 with smallest offset -60 gives 0.
    offset_ = verticalScrollBar()->value() + scrollRange().minOffset();
    layoutRows();
}

} // namespace vimble
