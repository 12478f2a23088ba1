#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <QRectF>

namespace vimble {

/// Posts "keyboard will show" and "keyboard will hide" notifications when the input method's
/// on-screen keyboard comes and goes. Desktops without a virtual keyboard never post them.
///
/// A notification's object is its user info: a QVariantMap whose `frameEndUserInfoKey()` holds
/// the keyboard's frame (a QRectF, in screen coordinates) at the end of its movement.
class KeyboardEvents : public QObject {
    Q_OBJECT

public:
    static const Notification::Name& willShowNotification();
    static const Notification::Name& willHideNotification();
    static QString frameEndUserInfoKey();

    /// Starts watching the application's input method, once per process.
    static void start();

    explicit KeyboardEvents(NotificationCenter& center, QObject* parent = nullptr);

    /// What the input method reports; posts only when the visibility changes.
    void keyboardChanged(bool visible, const QRectF& frame);

private:
    NotificationCenter& center_;
    bool visible_ = false;
};

} // namespace vimble
