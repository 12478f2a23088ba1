#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Cancellable.h"

namespace vimble {

/// Gives a screen the keyboard's will-show and will-hide notifications while it asks for them.
/// The subscriptions end with the screen, so a notification after it is gone reaches nobody.
class KeyboardObserving {
public:
    explicit KeyboardObserving(NotificationCenter& center = NotificationCenter::defaultCenter());
    virtual ~KeyboardObserving() = default;

    virtual void keyboardWillShow(const Notification& notification) { }
    virtual void keyboardWillHide(const Notification& notification) { }
    /// Observes both notifications, from any sender, on the thread that posts them; registering
    /// again replaces the earlier subscriptions.
    virtual void registerForKeyboardEvents();
    virtual void unregisterFromKeyboardEvents();

private:
    NotificationCenter& center_;
    CancellableBag observations_;
};

} // namespace vimble
