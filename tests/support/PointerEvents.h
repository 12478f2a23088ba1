#pragma once

#include <QApplication>
#include <QPoint>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace vimble::test {

/// Turns the wheel by `notches` (positive ones pull the content down) with the pointer over
/// `point` of `widget`, as the window system does: the step goes to the widget its window shows
/// under the point and, while ignored, on to its parents. (Qt passes a wheel step up only when it
/// comes from the window system, so it is marked as such.) Returns the widget it went to.
inline QWidget* wheelAt(QWidget& widget, const QPoint& point, int notches)
{
    QWidget* window = widget.window();
    const QPoint inWindow = widget.mapTo(window, point);
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, inWindow);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sending would mark it as not coming from the window system again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
    return target;
}

} // namespace vimble::test
