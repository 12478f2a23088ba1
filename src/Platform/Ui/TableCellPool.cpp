/*
 * Keeps one factory and one idle list per reuse identifier. dequeue hands out an idle cell after
 * prepareForReuse, or makes a new hidden child of the host, and recycle puts cells back. hideIdle
 * later hides those recycled with afterLayout. beginRequest and endRequest bracket one row's
 * request, so cells dequeued but not returned get recycled.
 */
#include "Platform/Ui/TableCellPool.h"

#include "Platform/Ui/TableViewCell.h"

#include <utility>

namespace vimble {

TableCellPool::TableCellPool(QWidget& host)
    : host_(host)
{
}

void TableCellPool::registerFactory(const QString& reuseIdentifier, Factory factory)
{
    Kind& kind = kinds_[reuseIdentifier];
    // Emptying the idle list first means the old factory's cells, released with deleteLater, can
    // no longer be dequeued.
    for (TableViewCell* cell : std::exchange(kind.idle, {}))
        cell->deleteLater();
    kind.factory = std::move(factory);
}

TableViewCell* TableCellPool::dequeue(const QString& reuseIdentifier)
{
    const auto found = kinds_.find(reuseIdentifier);
    if (found == kinds_.end() || !found->factory)
        return nullptr;
    TableViewCell* cell = nullptr;
    if (!found->idle.isEmpty()) {
        cell = found->idle.takeLast();
        cell->prepareForReuse();
    } else {
        cell = found->factory();
        if (!cell)
            return nullptr;
        cell->setReuseIdentifier(reuseIdentifier);
        cell->setParent(&host_);
        cell->hide();
    }
    // Tracking only inside a request lets endRequest find the cells the data source dequeued and
    // dropped.
    if (inRequest_)
        dequeuedInRequest_.append(cell);
    return cell;
}

void TableCellPool::recycle(TableViewCell* cell, Hiding hiding)
{
    if (!cell)
        return;
    // Selection and highlight are cleared on every path, including for cells about to be deleted.
    cell->setSelected(false);
    cell->setHighlighted(false);
    const auto found = kinds_.find(cell->reuseIdentifier());
    if (cell->reuseIdentifier().isEmpty() || found == kinds_.end() || !found->factory) {
        // Not made for reuse; it may still be handling the event that led here.
        cell->hide();
        cell->deleteLater();
        return;
    }
    if (hiding == Hiding::now)
        cell->hide();
    else if (!cell->isHidden())
        shownIdle_.append(cell);
    // Without this check a cell recycled twice would appear twice in the idle list and could be
    // handed to two rows.
    if (!found->idle.contains(cell))
        found->idle.append(cell);
}

void TableCellPool::hideIdle()
{
    for (const QPointer<TableViewCell>& cell : std::exchange(shownIdle_, {})) {
        if (!cell)
            continue;
        const auto found = kinds_.constFind(cell->reuseIdentifier());
        // A noted cell dequeued again since then is no longer idle and stays shown; a QPointer
        // gone null skips a cell already deleted.
        if (found != kinds_.cend() && found->idle.contains(cell))
            cell->hide();
    }
}

void TableCellPool::beginRequest()
{
    inRequest_ = true;
    dequeuedInRequest_.clear();
}

void TableCellPool::endRequest(const TableViewCell* handedBack)
{
    inRequest_ = false;
    for (TableViewCell* cell : std::exchange(dequeuedInRequest_, {})) {
        // Every other dequeued cell goes back with recycle's default of hiding at once.
        if (cell != handedBack)
            recycle(cell);
    }
}

} // namespace vimble
