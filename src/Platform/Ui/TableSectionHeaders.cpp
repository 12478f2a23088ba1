/*
 * Keeps each section's header view from one reading of the delegate. read swaps in the views it
 * hands out, hides them under the host, notes which sections have automatic height and measures
 * those, then deletes earlier views not handed out again. automaticHeight is only valid for
 * sections below the count given to the last read.
 */
#include "Platform/Ui/TableSectionHeaders.h"

#include "Platform/Ui/PreferredHeight.h"
#include "Platform/Ui/TableViewDelegate.h"

#include <algorithm>

namespace vimble {

TableSectionHeaders::TableSectionHeaders(QWidget& host)
    : host_(host)
{
}

std::vector<int> TableSectionHeaders::read(TableView& table, TableViewDelegate* delegate, int sectionCount, int width)
{
    // The old map is swapped out first, so views handed out again can be told from those dropped.
    const QHash<int, QPointer<QWidget>> previous = std::exchange(views_, {});
    automatic_.assign(size_t(sectionCount), 0);
    std::vector<int> heights(size_t(sectionCount), 0);
    for (int section = 0; section < sectionCount; ++section) {
        int height = delegate ? delegate->heightForHeaderInSection(table, section) : TableViewDelegate::automaticDimension;
        // A zero height means no header: no view is asked for, and the section is neither in views
        // nor automatic.
        if (height == 0)
            continue;
        if (QWidget* view = delegate ? delegate->viewForHeaderInSection(table, section) : nullptr) {
            if (view->parentWidget() != &host_)
                view->setParent(&host_);
            view->hide();
            views_.insert(section, view);
        }
        // Any negative height counts as automatic.
        if (height < 0) {
            automatic_[size_t(section)] = 1;
            height = measure(section, width);
        }
        heights[size_t(section)] = height;
    }
    // Views the delegate no longer hands out were the table's to delete.
    for (const QPointer<QWidget>& view : previous) {
        // Only views still under the host are deleted; one moved elsewhere is left alone.
        if (view && view->parentWidget() == &host_ && std::find(views_.cbegin(), views_.cend(), view) == views_.cend()) {
            view->hide();
            view->deleteLater();
        }
    }
    return heights;
}

std::optional<int> TableSectionHeaders::automaticHeight(int section, int width) const
{
    if (!automatic_[size_t(section)])
        return std::nullopt;
    return measure(section, width);
}

int TableSectionHeaders::measure(int section, int width) const
{
    QWidget* view = views_.value(section);
    if (!view)
        return 0;
    const int height = preferredHeight(*view, width);
    // A section without a view measures 0; a negative preferred height falls back to the view's
    // current height.
    return height >= 0 ? height : view->height();
}

} // namespace vimble
