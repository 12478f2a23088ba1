/*
 * Sets a widget's geometry from a target widget's frame and keeps it there. `pin` deletes any
 * earlier pin, builds a new one that is a child of the widget, and applies it at once. After that,
 * a resize or move of the target or of the widget's parent calls `apply` again.
 */
#include "Platform/Ui/ViewPin.h"

#include <QEvent>
#include <QWidget>

namespace vimble {

ViewPin::ViewPin(QWidget& widget, QWidget& target, const EdgeInsets& insets, Mode mode)
    : QObject(&widget)
    , widget_(widget)
    , target_(&target)
    , insets_(insets)
    , mode_(mode)
{
    target.installEventFilter(this);
    // The frame is computed in the parent's coordinates, so the parent is watched as well; when
    // the parent is the target, one filter already covers both.
    if (QWidget* parent = widget.parentWidget(); parent && parent != &target)
        parent->installEventFilter(this);
}

ViewPin& ViewPin::pin(QWidget& widget, QWidget& target, const EdgeInsets& insets, Mode mode)
{
    delete find(widget);
    auto* pin = new ViewPin(widget, target, insets, mode);
    pin->apply();
    return *pin;
}

ViewPin* ViewPin::find(const QWidget& widget)
{
    return widget.findChild<ViewPin*>(QString(), Qt::FindDirectChildrenOnly);
}

void ViewPin::apply()
{
    QWidget* parent = widget_.parentWidget();
    if (!target_ || !parent)
        return;
    const QRect frame = target_ == parent
        ? parent->rect()
        : QRect(parent->mapFromGlobal(target_->mapToGlobal(QPoint(0, 0))), target_->size());
    QRect pinned = insets_.inset(frame);
    // fullWidth keeps only the top and bottom insets; the left edge and width are taken from the
    // unmodified frame.
    if (mode_ == Mode::fullWidth)
        pinned = QRect(frame.left(), pinned.top(), frame.width(), pinned.height());
    widget_.setGeometry(pinned);
}

bool ViewPin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &widget_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace vimble
