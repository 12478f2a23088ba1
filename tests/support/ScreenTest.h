#pragma once

#include "Platform/Ui/TableView.h"
#include "support/TableCells.h"
#include "support/UiTestEnvironment.h"

#include <QString>

#include <memory>

namespace vimble::testing {

/// A table screen over an output that records, presented over the host window.
template <class Screen, class Output>
class ScreenTest : public UiTest {
protected:
    /// Makes the screen from its layout and presents it; an apply before it loaded changes nothing.
    void present(const QString& nibName)
    {
        screen = std::make_shared<Screen>(output, nibName);
        screen->applyTableData();
        hostScreen().present(screen, false);
        scheduler.runUntilIdle();
    }

    TableView& table() const { return *screen->tableView(); }
    template <class Cell>
    Cell* cell(const IndexPath& indexPath)
    {
        return test::visibleCell<Cell>(table(), indexPath);
    }

    std::shared_ptr<Output> output = std::make_shared<Output>();
    std::shared_ptr<Screen> screen;
};

} // namespace vimble::testing
