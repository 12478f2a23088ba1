#pragma once

#include "Platform/Ui/IndexPath.h"
#include "Platform/Ui/TableView.h"

#include <QString>

namespace vimble {

/// A table row model that knows the cell class that shows it. `Model` gives the cell's reuse
/// identifier as `static QString reuseIdentifier()`; the table must have it registered.
template <class Model, class Cell>
class TableViewCompatible {
public:
    using C = Cell;

    /// A cell of the model's identifier for the row, when the table hands back a `Cell`.
    static Cell* cellForTableView(TableView& tableView, const IndexPath& indexPath)
    {
        return dynamic_cast<Cell*>(tableView.dequeueReusableCell(Model::reuseIdentifier(), indexPath));
    }
};

} // namespace vimble
