#pragma once

#include "Platform/Ui/IndexPath.h"

#include <QPoint>

class QWidget;

namespace vimble {

class TableView;
class TableViewCell;

/// An end of a list.
enum class TableEnd { top, bottom };

/// What a table tells its owner and asks it about looks. Every operation has a default.
/// The table does not own its delegate.
class TableViewDelegate {
public:
    /// A height that the table measures from the row's widget.
    static constexpr int automaticDimension = -1;

    virtual ~TableViewDelegate() = default;

    /// 0 hides the row; `automaticDimension` measures the cell at the table's width.
    virtual int heightForRow(TableView&, const IndexPath&) { return automaticDimension; }
    /// `automaticDimension` measures the header view, or gives 0 without one.
    virtual int heightForHeaderInSection(TableView&, int) { return automaticDimension; }
    /// The table takes the view over and deletes it once it stops showing it after a data change.
    virtual QWidget* viewForHeaderInSection(TableView&, int) { return nullptr; }

    /// A row enters the visible area (in ascending order when several do at once).
    virtual void willDisplay(TableView&, TableViewCell&, const IndexPath&) { }
    /// The user chose a row: a click, or Enter on the current row, where rows can be selected.
    virtual void didSelectRow(TableView&, const IndexPath&) { }
    /// Enter on the current row of a table whose rows cannot be selected: what the row opens.
    virtual void performPrimaryActionForRow(TableView&, const IndexPath&) { }
    /// Space on the current row: the row's other action where it has one, as its button would.
    virtual void performSecondaryActionForRow(TableView&, const IndexPath&) { }
    /// Right click, a press held on a row, or the menu key (or Shift+F10) on the current row, for
    /// which the position lies on the row.
    virtual void contextMenuRequested(TableView&, const IndexPath&, const QPoint& /*globalPosition*/) { }

    /// The content offset changed.
    virtual void didScroll(TableView&) { }
    /// A drag (or a run of wheel steps) ended.
    virtual void didEndDragging(TableView&, bool /*willDecelerate*/) { }
    /// The person went on at an end of the list, where it may grow: a navigation key left the
    /// current row on the first or the last row (also when it could not move), or a wheel step
    /// down found the list at its bottom.
    virtual void pushedAtEnd(TableView&, TableEnd) { }
    /// Whether rows still to come belong between `row` and the row after it (a gap in what has
    /// loaded): the keys hold the current row on this side of it until they are there, since
    /// they would arrive behind it unseen.
    virtual bool rowsMissingAfter(TableView&, const IndexPath& /*row*/) { return false; }
    /// A navigation key left the current row `row` at the near edge of such a gap, going towards
    /// `end` (also when it could not move).
    virtual void pushedAtGap(TableView&, const IndexPath& /*row*/, TableEnd /*end*/) { }
};

} // namespace vimble
