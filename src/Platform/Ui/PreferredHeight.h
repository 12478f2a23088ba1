#pragma once

#include <QWidget>

namespace vimble {

/// Makes `widget` measure afresh. Qt keeps what it measured in every layout, and for every child
/// widget in the layout item that holds it; a change inside a child widget reaches the layouts
/// around it only a turn of the event loop per level later, and not at all while hidden. A row
/// filled again and measured at once would otherwise get the height of its last content.
void forgetMeasuredSizes(QWidget& widget);

/// The height a widget asks for at `width`, measured afresh: its height for that width when it
/// has one, else the height of its size hint (-1 when that says nothing either).
inline int preferredHeight(QWidget& widget, int width)
{
    widget.ensurePolished();
    forgetMeasuredSizes(widget);
    if (widget.hasHeightForWidth()) {
        const int height = widget.heightForWidth(width);
        if (height >= 0)
            return height;
    }
    return widget.sizeHint().height();
}

} // namespace vimble
