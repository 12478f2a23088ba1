#pragma once

#include "Platform/Ui/IndexPath.h"

namespace vimble {

class TableView;
class TableViewCell;

/// What a table asks about its rows. The table does not own its data source.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView& tableView) const = 0;
    virtual int numberOfRows(TableView& tableView, int section) const = 0;
    /// The widget of a row, usually dequeued from the table. The table takes it over; a cell
    /// without a reuse identifier is deleted once its row leaves the screen.
    virtual TableViewCell* cellForRow(TableView& tableView, const IndexPath& indexPath) = 0;
};

} // namespace vimble
