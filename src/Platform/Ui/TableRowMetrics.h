#pragma once

#include "Platform/Ui/RowHeightIndex.h"
#include "Platform/Ui/TableOutline.h"

#include <vector>

namespace vimble {

struct TableRowMatch;

/// The heights of a table's entries (section headers and rows, see `TableOutline`) in content
/// coordinates that start at the first entry. A row's height is given by the delegate, measured
/// from its widget at the table's width, or estimated until the row shows.
class TableRowMetrics {
public:
    const TableOutline& outline() const { return outline_; }
    int count() const { return heights_.count(); }
    int height(int entry) const { return heights_.height(entry); }
    qint64 top(int entry) const { return heights_.top(entry); }
    qint64 total() const { return heights_.total(); }
    /// The entry whose span holds `y`, `count()` past the end.
    int entryAt(qint64 y) const { return heights_.indexAt(y); }
    /// The first entry a viewport whose top edge is at `y` shows: empty entries right at the
    /// edge count as shown, so that they are announced too.
    int firstEntryShownFrom(qint64 y) const;

    /// Takes the data's new shape: a row keeps the height it had for the same item (`match`),
    /// else counts with `estimate`; headers start empty. Given heights are set afterwards.
    void reshape(const TableOutline& outline, const TableRowMatch& match, int estimate);

    bool needsMeasuring(int entry) const { return state_[size_t(entry)] == State::estimated; }
    /// Records the height measured for a row; true when the row counted with another height.
    bool setMeasuredHeight(int entry, int height);
    /// A row's new given height, or a negative one to measure the row again when it shows.
    void setGivenHeight(int entry, int height);
    void setHeaderHeight(int section, int height);
    /// Measured heights hold for one width: after a change they serve as estimates until the rows
    /// show again.
    void forgetMeasuredHeights();

private:
    enum class State : char { estimated, measured, given };

    TableOutline outline_;
    RowHeightIndex heights_;
    std::vector<State> state_;
};

} // namespace vimble
