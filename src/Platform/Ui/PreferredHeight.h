#pragma once

#include <QLayout>
#include <QWidget>

namespace vimble {

/// Runs now the layouts within `widget` that wait for a later turn, innermost first. A part shown
/// or hidden only asks for a layout pass, and until it has run the size hints above that part
/// still count it as it was: a reused row would be measured as the row it showed before.
inline void activateLayouts(QWidget& widget)
{
    for (QObject* child : widget.children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && !part->isWindow())
            activateLayouts(*part);
    }
    if (QLayout* layout = widget.layout())
        layout->activate();
}

/// The height a widget asks for at `width`, with its layouts up to date: its height for that
/// width when it has one, else the height of its size hint (-1 when that says nothing either).
inline int preferredHeight(QWidget& widget, int width)
{
    widget.ensurePolished();
    activateLayouts(widget);
    if (widget.hasHeightForWidth()) {
        const int height = widget.heightForWidth(width);
        if (height >= 0)
            return height;
    }
    return widget.sizeHint().height();
}

} // namespace vimble
