/*
 * Subscribes the two keyboard hooks to the given notification center and keeps the subscriptions
 * in one bag; clearing the bag ends them all.
 */
#include "Presentation/Common/KeyboardObserving.h"

#include "Platform/Ui/KeyboardEvents.h"

namespace vimble {

KeyboardObserving::KeyboardObserving(NotificationCenter& center)
    : center_(center)
{
}

void KeyboardObserving::registerForKeyboardEvents()
{
    // Clearing first means a second registration does not call each hook twice.
    unregisterFromKeyboardEvents();
    center_.observe(KeyboardEvents::willShowNotification(), [this](const Notification& n) { keyboardWillShow(n); })
        .store(observations_);
    center_.observe(KeyboardEvents::willHideNotification(), [this](const Notification& n) { keyboardWillHide(n); })
        .store(observations_);
}

void KeyboardObserving::unregisterFromKeyboardEvents()
{
    observations_.clear();
}

} // namespace vimble
