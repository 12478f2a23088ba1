/*
 * Filters the target widget's events and opens a provider-built menu in one of two ways: at once
 * on a context-menu event, or after a left press is held for pressAndHoldDelay. A pending hold is
 * identified by its press position and a generation number. A release, a hide, a newer press or a
 * move beyond movementTolerance clears the position and bumps the generation. A timer that fires
 * after any of these finds a mismatch and does nothing. At most one menu is tracked, and opening
 * another closes the previous one.
 */
#include "Platform/Ui/ContextMenuInteraction.h"

#include "Platform/Ui/UiEnvironment.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace vimble {

ContextMenuInteraction::ContextMenuInteraction(QWidget& target, Provider provider)
    : QObject(&target)
    , target_(&target)
    , provider_(std::move(provider))
{
    target.installEventFilter(this);
}

ContextMenuInteraction::~ContextMenuInteraction()
{
    // Popups are delete-on-close, so closing also frees the menu.
    if (menu_)
        menu_->close();
}

QMenu* ContextMenuInteraction::activeMenu() const
{
    return menu_ && menu_->isVisible() ? menu_.data() : nullptr;
}

void ContextMenuInteraction::cancelHold()
{
    pressPosition_.reset();
    // Bumping the generation invalidates any hold timer already scheduled.
    ++pressGeneration_;
}

bool ContextMenuInteraction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ContextMenu:
        cancelHold();
        // Returning true consumes the event, so the widget's own context-menu handling does not
        // run.
        open(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            break;
        cancelHold();
        pressPosition_ = press->position().toPoint();
        UiEnvironment::scheduler().postAfter(pressAndHoldDelay,
            [self = QPointer<ContextMenuInteraction>(this), generation = pressGeneration_] {
                if (!self || self->pressGeneration_ != generation || !self->pressPosition_)
                    return;
                const QPoint position = *self->pressPosition_;
                // Cleared first, so a later move or release has no hold left to act on.
                self->cancelHold();
                self->open(position);
            });
        break;
    }
    case QEvent::MouseMove:
        // Uses Manhattan distance: 6 pixels right and 5 down make 11, which is above 10 and
        // cancels the hold.
        if (pressPosition_
            && (static_cast<QMouseEvent*>(event)->position().toPoint() - *pressPosition_).manhattanLength()
                > movementTolerance)
            cancelHold();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        cancelHold();
        break;
    default:
        break;
    }
    // All events still reach the target; the filter only watches them.
    return QObject::eventFilter(watched, event);
}

void ContextMenuInteraction::open(const QPoint& position)
{
    if (!target_ || !provider_)
        return;
    if (menu_)
        menu_->close();
    const std::optional<Menu> menu = provider_(position);
    // The target is checked again because the provider ran in between.
    if (!menu || menu->isEmpty() || !target_)
        return;
    QMenu* popup = menu->makePopup(target_);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    menu_ = popup;
    // The position is in target coordinates and is mapped to global coordinates for the popup.
    popup->popup(target_->mapToGlobal(position));
    Q_EMIT menuOpened(popup, position);
}

} // namespace vimble
