#pragma once

#include <QList>
#include <QWidget>

namespace vimble::test {

/// The shown widgets inside `list` that Tab would stop at, as `list` itself is a stop.
inline QList<QWidget*> tabStopsInside(const QWidget& list)
{
    QList<QWidget*> stops;
    for (QWidget* widget : list.findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(&list))
            stops.append(widget);
    }
    return stops;
}

} // namespace vimble::test
