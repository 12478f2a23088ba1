/*
 * Shows or hides each separator by the row's place in its group, and skips lines that are not set.
 */
#include "Presentation/Common/GroupedTableViewCell.h"

namespace vimble {

GroupedTableViewCell::GroupedTableViewCell(QWidget* parent)
    : TableViewCell(parent)
{
}

void GroupedTableViewCell::configureSeparators(bool isFirst, bool isLast)
{
    if (topSeparatorView_)
        topSeparatorView_->setHidden(!isFirst);
    if (middleSeparatorView_)
        middleSeparatorView_->setHidden(isLast);
    if (bottomSeparatorView_)
        bottomSeparatorView_->setHidden(!isLast);
}

} // namespace vimble
