#pragma once

#include <QWidget>

namespace vimble {

/// The height a widget asks for at `width`: its height for that width when it has one, else the
/// height of its size hint (-1 when that says nothing either).
inline int preferredHeight(QWidget& widget, int width)
{
    widget.ensurePolished();
    if (widget.hasHeightForWidth()) {
        const int height = widget.heightForWidth(width);
        if (height >= 0)
            return height;
    }
    return widget.sizeHint().height();
}

} // namespace vimble
