#pragma once

#include "Platform/Ui/EdgeInsets.h"
#include "Platform/Ui/IndexPath.h"
#include "Platform/Ui/Nib.h"
#include "Platform/Ui/RowControlPath.h"
#include "Platform/Ui/TableCellPool.h"
#include "Platform/Ui/TableRowMetrics.h"
#include "Platform/Ui/TableScrollPosition.h"
#include "Platform/Ui/TableScrollRange.h"
#include "Platform/Ui/TableSectionHeaders.h"
#include "Platform/Ui/TableViewCell.h"
#include "Platform/Ui/TableViewDelegate.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QVariantAnimation;

namespace vimble {

class RefreshControl;
class Scheduler;
class TableFocusMark;
class TableViewDataSource;

/// A virtualised list of rows in sections. Only the rows in the visible area have widgets; they
/// come from a reuse pool per reuse identifier and go back to it when they scroll away.
///
/// Content coordinates start at the top of the table header view; the content offset is the
/// content coordinate shown at the top edge, so it is minus the top inset when scrolled to the
/// top. Rows whose height is not yet measured count with the estimated height; a row is measured
/// when it first comes into view and keeps its height until its item, the width or an
/// `endUpdates()` says otherwise.
///
/// Widgets added as direct children of the table float over the rows (empty-state stubs go there);
/// the wheel over them scrolls and pulls as over the rows. The background view sits under them and
/// does not scroll.
class TableView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int automaticDimension = TableViewDelegate::automaticDimension;
    using ScrollPosition = TableScrollPosition;
    using CellFactory = TableCellPool::Factory;

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    // Data

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate);

    /// Cells of `reuseIdentifier` are made by `factory` when the pool has none. Registering again
    /// replaces the factory and empties that pool.
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    /// Cells of a layout that carries its own reuse identifier (a cell layout of the catalogue):
    /// each new cell is an instance of the layout, and a layout whose top-level widget is not of
    /// the layout's cell type makes none.
    template <class CellLayout>
        requires requires(const CellLayout& layout) {
            layout.nib();
            layout.identifier();
            layout.firstView(nullptr);
        }
    void registerCell(const CellLayout& layout)
    {
        using Cell = typename decltype(layout.firstView(nullptr))::element_type;
        static_assert(std::is_base_of_v<TableViewCell, Cell>, "the layout's top-level widget must be a table cell");
        registerCell(layout.identifier(), [nib = layout.nib()]() -> TableViewCell* {
            std::unique_ptr<QWidget> root = nib.instantiate();
            auto* cell = qobject_cast<Cell*>(root.get());
            if (cell)
                root.release();
            return cell;
        });
    }
    /// A cell from the pool of `reuseIdentifier`, or a new one; none for an unknown identifier.
    TableViewCell* dequeueReusableCell(const QString& reuseIdentifier, const IndexPath& indexPath);

    /// Forgets every row and asks the data source anew.
    void reloadData();
    /// Takes the data source's new rows. `previousRows[i]` is the row (counted across sections)
    /// that held the same item before the change, or -1 for a new item. Rows that keep their
    /// item keep their widget and their measured height; new rows on screen fade in when asked.
    /// `previousRecordRows`, when given, is the same for the records the items show, changed or
    /// not: the current row and the selection follow their record.
    void applyChanges(const std::vector<int>& previousRows, bool fadeInNewRows = false,
                      const std::vector<int>& previousRecordRows = {});
    /// On: rows that a change puts above the rows on screen do not push them down. The topmost
    /// row shown that keeps its item stays where it is on screen, unless the table was scrolled
    /// to its top, where it stays, showing the new rows. Off unless set.
    bool keepsReadingPosition() const { return keepsReadingPosition_; }
    void setKeepsReadingPosition(bool keeps) { keepsReadingPosition_ = keeps; }

    int numberOfSections() const { return metrics_.outline().sectionCount(); }
    int numberOfRows(int section) const { return metrics_.outline().rows(section); }

    // Rows on screen

    /// The widget of a row in the visible area, else none.
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    /// The row under a point of the viewport.
    std::optional<IndexPath> indexPathForRow(const QPoint& viewportPoint) const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    /// Whether the row lies in the visible area of the table while it shows (a row without height
    /// too).
    bool isRowInView(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    /// In content coordinates.
    QRect rectForRow(const IndexPath& indexPath) const;
    QRect rectForHeader(int section) const;

    // Scrolling

    QPoint contentOffset() const { return QPoint(0, offset_); }
    void setContentOffset(const QPoint& offset, bool animated = false);
    QSize contentSize() const;
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    /// The content inset plus the room of a refreshing refresh control.
    EdgeInsets adjustedContentInset() const;
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);
    /// Movement of the current or last drag (or run of wheel steps); positive y pulls the
    /// content down.
    QPoint panTranslation() const { return panTranslation_; }
    bool isDragging() const { return dragging_; }

    int estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(int height);

    // Views around the rows

    /// Above the first section; its own height counts. The table owns it.
    QWidget* tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(QWidget* view);
    /// Under the rows, as large as the viewport; does not scroll. The table owns it.
    QWidget* backgroundView() const { return backgroundView_; }
    void setBackgroundView(QWidget* view);
    /// Not owned: one control may serve several tables.
    RefreshControl* refreshControl() const;
    void setRefreshControl(RefreshControl* control);

    /// Row heights are measured again after `endUpdates()`.
    void beginUpdates();
    void endUpdates();

    // Selection

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    /// The selected row stays selected while the table is hidden (its row opened another screen)
    /// and is deselected when the table shows again.
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    /// Selects in code: the delegate hears nothing.
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);

    // Current row

    /// The row the keys work on: the arrow keys, Home, End, PageUp and PageDown move it (a page
    /// key as far as the rows it passes all show with the row it reaches, and no key across a
    /// gap the delegate reports), Enter opens it, the menu key or Shift+F10 opens its menu. A
    /// click makes its row current, and so does focus from the keyboard the topmost row shown
    /// when none is. It is marked while the table has the focus and the keyboard is in use (the
    /// whole list, when no row is current), and follows its item, or the row taking its place,
    /// across changes.
    ///
    /// A control inside a row keeps the focus when the row's widget goes (its row rebuilt,
    /// deleted in place or scrolled away): the row becomes current, the table holds the focus
    /// meanwhile, and hands it to the same control of the widget that shows the row next.
    std::optional<IndexPath> currentRow() const { return current_; }
    /// Also scrolls the row into view. Rows without height cannot be current.
    void setCurrentRow(const std::optional<IndexPath>& indexPath);

    /// Lays the rows out now if something changed.
    void layoutIfNeeded();
    /// Where press-and-hold and the end of wheel runs are timed; the main loop unless set.
    void setScheduler(Scheduler& scheduler);

    /// F5 (and the platform's refresh key) refreshes the table `list` names, as a pull would,
    /// wherever the focus is in `screen`'s window while `screen` shows; without a table, nothing.
    /// A focused table does so by itself.
    static void refreshOnKeyWithin(QWidget& screen, std::function<TableView*()> list);

    /// How far the user drags past the top before a refresh starts; wheel steps need twice that.
    static constexpr int refreshPullDistance = 60;
    /// How long a press is held before it asks for the context menu.
    static constexpr int pressAndHoldMilliseconds = 500;
    /// A pause this long between wheel steps ends a run of them, as lifting the fingers ends a
    /// drag: a run pulls (and refreshes) once, and ends as a drag does.
    static constexpr std::chrono::milliseconds wheelRunPause { 300 };

protected:
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Slot {
        TableViewCell* cell = nullptr;
        quint64 serial = 0;  // tells a cell shown again apart from the one shown before
    };
    struct PendingScroll {
        IndexPath indexPath;
        ScrollPosition position;
    };

    // Snapshot application
    struct ReadingAnchor {
        int row = 0;  // an entry, or a flat row of the previous data while a change is taken
        qint64 screenY = 0;  // the row's top, relative to the top edge
    };
    /// The rows shown now, top first, with where they stand on screen; none at the top.
    std::vector<ReadingAnchor> readingAnchors() const;
    TableOutline readOutline();
    int givenRowHeight(const IndexPath& indexPath);
    void remeasureAutomaticHeaders();

    // Geometry
    int rowWidth() const;
    int headerHeight() const;
    qint64 entryTop(int entry) const;
    TableScrollRange scrollRange() const;
    int clamped(int offset) const { return scrollRange().clamped(offset); }
    bool isAtTop() const { return offset_ <= scrollRange().minOffset(); }
    /// The offset that shows the entries from `firstEntry` to `lastEntry` at `position`.
    int offsetFor(int firstEntry, int lastEntry, ScrollPosition position) const;

    // Virtualisation and layout
    void setNeedsLayout();
    void layoutRows();
    void layoutOnce();
    bool fillVisibleEntries();
    bool measureRow(int entry);
    /// Measures the rows that fill the view up from the end; whether a height changed.
    bool measureLastRows();
    void placeWidgets();
    void recycleOutside(int firstEntry, int lastEntry);
    void makeCell(int entry);
    void updateScrollBar();
    void notifyWillDisplay();
    void fadeInPendingCells();

    // Scrolling
    void stopScrollAnimation();
    void scrollToRowNow(const IndexPath& indexPath, ScrollPosition position);
    void scrollToEntriesNow(int firstEntry, int lastEntry, ScrollPosition position);
    void refreshingChanged(bool refreshing);

    void setCellSelected(const std::optional<IndexPath>& indexPath, bool selected);

    // Current row
    /// The first row from flat row `from` on, in the direction of `step`, that takes room.
    std::optional<IndexPath> rowWithRoom(int from, int step) const;
    std::optional<IndexPath> topmostShownRow() const;
    /// Where a navigation key moves the current row; none for other keys or an empty table.
    std::optional<IndexPath> rowForKey(int key);
    /// The flat row a page key moves to from flat row `from` in the direction of `direction`,
    /// measuring the rows on the way; none past the end.
    std::optional<int> rowAPageAway(int from, int direction);
    /// Scrolls the rows between the current row and `to`, and `to`, into view, as little as it can.
    void showRowsPassed(const IndexPath& to);
    /// The farthest flat row with room from `from` towards `to` (`to` itself at most) that no
    /// gap the delegate knows of separates from `from`.
    int rowShortOfGap(int from, int to);
    /// Tells the delegate when navigation key `key`, having left the current row on `row`, went
    /// to an end of the list, or to the edge of a gap in it.
    void reportEndReached(int key, const IndexPath& row);
    /// A previous row's successor after a change of the data, with room.
    std::optional<IndexPath> followCurrentRow(const TableOutline& previous, const TableRowMatch& match) const;
    /// Whether the current row, followed from previous row `row`, shows the same item or the one
    /// made in its place.
    bool continuesRow(const TableOutline& previous, const std::optional<IndexPath>& row,
                      const TableRowMatch& match) const;
    void openRow(const IndexPath& indexPath);
    void requestMenuAtCurrentRow();
    void placeFocusMark();
    /// Before `cell` leaves `indexPath`: a focus inside it waits on the table.
    void holdFocusOf(TableViewCell& cell, const IndexPath& indexPath);
    /// Gives a waiting focus to its control once the current row shows again.
    void returnHeldFocus();

    // Input
    void beginUserRefresh();
    /// The user pulls past the top, `farEnough` for a refresh.
    void pullPastTop(bool farEnough);
    void endWheelRun();
    void setPressedHighlight(bool highlighted);
    void requestContextMenu(const IndexPath& indexPath, const QPoint& globalPosition);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Scheduler* scheduler_;

    TableCellPool pool_;
    TableRowMetrics metrics_;
    TableSectionHeaders headers_;

    std::map<int, Slot> cells_;  // by entry, only in the visible area
    quint64 nextSerial_ = 1;
    QList<quint64> pendingWillDisplay_;
    int visibleFirst_ = 0;
    int visibleLast_ = -1;

    int offset_ = 0;
    int notifiedOffset_ = 0;
    EdgeInsets contentInset_;
    int estimatedRowHeight_ = 44;
    int measuredWidth_ = -1;
    bool needsLayout_ = true;
    bool inLayout_ = false;
    bool layoutAgain_ = false;
    bool syncingScrollBar_ = false;
    bool refreshInsetApplied_ = false;
    bool fadeInNewRows_ = false;
    bool keepsReadingPosition_ = false;
    /// The row the next layout keeps in place while it measures the rows around it.
    std::optional<ReadingAnchor> readingAnchor_;
    QPointer<QVariantAnimation> scrollAnimation_;
    std::optional<PendingScroll> pendingScroll_;

    QPointer<QWidget> tableHeaderView_;
    QPointer<QWidget> backgroundView_;
    QPointer<RefreshControl> refreshControl_;

    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    bool deselectsWhenShown_ = false;
    std::optional<IndexPath> current_;
    /// The control of the current row whose focus the table holds until the row shows again.
    std::optional<RowControlPath> heldControl_;
    TableFocusMark* focusMark_;

    // Pointer input
    std::optional<IndexPath> pressedRow_;
    QPoint pressPosition_;
    int pressOffset_ = 0;
    bool pressing_ = false;
    bool dragging_ = false;
    bool holdFired_ = false;
    quint64 pressGeneration_ = 0;
    QPoint panTranslation_;
    bool wheelRunActive_ = false;
    quint64 wheelGeneration_ = 0;
    int wheelPull_ = 0;
    /// The current drag or run of wheel steps has asked for its refresh.
    bool pulled_ = false;
};

} // namespace vimble
