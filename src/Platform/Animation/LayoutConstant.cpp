/*
 * Binds a named number to one property of a widget or layout, through a closure that writes the
 * number back into it. Each constant is a QObject child of what it touches, so `find` reaches it
 * by object name and it goes when its owner does. `setValue` and `animate` both first finish any
 * animation under the one key they share, and then go through `write`, which keeps `value_` and
 * the layout in step.
 */
#include "Platform/Animation/LayoutConstant.h"

#include <QLayout>
#include <QWidget>

#include <cmath>

namespace vimble {

namespace {

const QString kValueKey = QStringLiteral("value");

// Sizes never go below zero, not even while a spring overshoots.
int extent(qreal value)
{
    // Rounds to the nearest whole pixel, and below zero gives zero: -0.4 gives 0, and 12.6 gives
    // 13.
    return std::max(0, int(std::lround(value)));
}

} // namespace

LayoutConstant::LayoutConstant(const QString& name, qreal value, Apply apply, QObject& owner)
    : QObject(&owner)
    , value_(value)
    , apply_(std::move(apply))
{
    setObjectName(name);
}

LayoutConstant& LayoutConstant::height(QWidget& view, const QString& name)
{
    // A view held at one height (minimum equal to maximum) starts from that height; any other view
    // starts from its size hint, which the first write then fixes.
    const int current = view.minimumHeight() == view.maximumHeight() ? view.maximumHeight() : view.sizeHint().height();
    return *new LayoutConstant(name, current, [&view](qreal value) { view.setFixedHeight(extent(value)); }, view);
}

LayoutConstant& LayoutConstant::width(QWidget& view, const QString& name)
{
    const int current = view.minimumWidth() == view.maximumWidth() ? view.maximumWidth() : view.sizeHint().width();
    return *new LayoutConstant(name, current, [&view](qreal value) { view.setFixedWidth(extent(value)); }, view);
}

LayoutConstant& LayoutConstant::spacing(QLayout& layout, const QString& name)
{
    return *new LayoutConstant(name, layout.spacing(), [&layout](qreal value) { layout.setSpacing(extent(value)); },
                               layout);
}

LayoutConstant& LayoutConstant::margin(QLayout& layout, Qt::Edge edge, const QString& name)
{
    const QMargins margins = layout.contentsMargins();
    const int current = edge == Qt::TopEdge ? margins.top()
        : edge == Qt::LeftEdge              ? margins.left()
        : edge == Qt::RightEdge             ? margins.right()
                                            : margins.bottom();
    return *new LayoutConstant(
        name, current,
        [&layout, edge](qreal value) {
            QMargins margins = layout.contentsMargins();
            const int side = extent(value);
            switch (edge) {
            case Qt::TopEdge:
                margins.setTop(side);
                break;
            case Qt::LeftEdge:
                margins.setLeft(side);
                break;
            case Qt::RightEdge:
                margins.setRight(side);
                break;
            case Qt::BottomEdge:
                margins.setBottom(side);
                break;
            }
            layout.setContentsMargins(margins);
        },
        layout);
}

LayoutConstant* LayoutConstant::find(const QObject& root, const QString& name)
{
    // Searches every level below `root`, since `findChild` is recursive by default.
    return root.findChild<LayoutConstant*>(name);
}

void LayoutConstant::setValue(qreal value)
{
    // A false return means a completion deleted this constant along with its owner, so nothing may
    // be written.
    if (Animation::finishRunning(*this, kValueKey))
        write(value);
}

void LayoutConstant::animate(qreal value, std::chrono::milliseconds duration, Animation::Completion completion,
                             TimingFunction timing)
{
    if (!Animation::finishRunning(*this, kValueKey))
        return;
    // Read after the finish above, so a second call mid-animation starts from the first target:
    // animating from 0 to 100 and then to 50 runs from 100 to 50.
    const qreal from = value_;
    Animation::run(*this, kValueKey,
                   { duration, std::move(timing), false,
                     [this, from, value](qreal progress) { write(from + (value - from) * progress); },
                     std::move(completion) });
}

void LayoutConstant::write(qreal value)
{
    value_ = value;
    if (apply_)
        apply_(value);
}

} // namespace vimble
