#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace vimble {

/// Where a control sits inside a row's widget, so that the same control can be found again in
/// another widget made for the row from the same layout: its class, its object name, and which
/// of the row's widgets of that class and name it is.
struct RowControlPath {
    QByteArray className;
    QString objectName;
    /// Among the row's widgets of that class and name; -1 for the row's widget itself.
    int index = -1;

    /// The path of `control` in `row`; none when `control` is not `row` or inside it.
    static std::optional<RowControlPath> of(const QWidget& row, const QWidget& control);
    /// The widget at this path in `row`; none when `row` has no such widget.
    QWidget* find(QWidget& row) const;
};

} // namespace vimble
