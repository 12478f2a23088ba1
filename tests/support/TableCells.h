#pragma once

#include "Platform/Ui/TableView.h"

namespace vimble::test {

/// The widget of a row once the table has laid its rows out; none when the row is out of view or
/// its widget is of another type.
template <class Cell>
Cell* visibleCell(TableView& table, const IndexPath& indexPath)
{
    table.layoutIfNeeded();
    return qobject_cast<Cell*>(table.cellForRow(indexPath));
}

} // namespace vimble::test
