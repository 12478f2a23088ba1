/*
 * Classifies the event types that open a user-edit scope: key presses, input-method events,
 * context menus, mouse presses, releases, double clicks and moves, and drops.
 */
#include "Platform/TextInput/UserEditTracker.h"


namespace vimble {

bool UserEditTracker::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace vimble
