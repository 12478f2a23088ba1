#pragma once

#include <QWidget>

namespace vimble {

/// The lines of a row in a group of rows: the top line on the group's first row, the bottom line
/// on its last, and the middle line between rows.
inline void configureRowSeparators(QWidget* top, QWidget* middle, QWidget* bottom, bool isFirst, bool isLast)
{
    if (top)
        top->setHidden(!isFirst);
    if (middle)
        middle->setHidden(isLast);
    if (bottom)
        bottom->setHidden(!isLast);
}

} // namespace vimble
