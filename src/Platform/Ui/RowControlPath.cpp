/*
 * Records a control as its class, its object name and its position among the row's descendants of
 * exactly that class and name. `find` runs the same search in another row widget, so the position
 * means the same control only when both rows were built alike.
 */
#include "Platform/Ui/RowControlPath.h"

#include <QWidget>

namespace vimble {

namespace {

QList<QWidget*> alike(QWidget& row, const QByteArray& className, const QString& objectName)
{
    QList<QWidget*> found;
    for (QWidget* widget : row.findChildren<QWidget*>(objectName)) {
        // An exact class match: a subclass with the same name is not counted.
        if (className == widget->metaObject()->className())
            found.append(widget);
    }
    return found;
}

} // namespace

std::optional<RowControlPath> RowControlPath::of(const QWidget& row, const QWidget& control)
{
    // The index stays -1 only when the control is the row itself.
    RowControlPath path { control.metaObject()->className(), control.objectName(), -1 };
    if (&control == &row)
        return path;
    if (!row.isAncestorOf(&control))
        return std::nullopt;
    // The control always passes the name filter, so indexOf can fail only on a class mismatch.
    path.index = int(alike(const_cast<QWidget&>(row), path.className, path.objectName).indexOf(&control));
    return path.index >= 0 ? std::optional<RowControlPath>(path) : std::nullopt;
}

QWidget* RowControlPath::find(QWidget& row) const
{
    if (index < 0)
        return className == row.metaObject()->className() ? &row : nullptr;
    // `value` gives null when this row has fewer such widgets than the index.
    return alike(row, className, objectName).value(index);
}

} // namespace vimble
