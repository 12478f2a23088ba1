/*
 * Turns input method visibility and rectangle changes into show and hide notifications on the
 * default notification center. start makes one instance, parented to the application and held in a
 * static guarded pointer. It routes both input method signals to keyboardChanged, which reduces
 * them to visibility transitions.
 */
#include "Platform/Ui/KeyboardEvents.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVariantMap>

namespace vimble {

const Notification::Name& KeyboardEvents::willShowNotification()
{
    static const Notification::Name name { QStringLiteral("Keyboard.willShow") };
    return name;
}

const Notification::Name& KeyboardEvents::willHideNotification()
{
    static const Notification::Name name { QStringLiteral("Keyboard.willHide") };
    return name;
}

QString KeyboardEvents::frameEndUserInfoKey()
{
    return QStringLiteral("frameEnd");
}

void KeyboardEvents::start()
{
    static QPointer<KeyboardEvents> events;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Stops when already running or when there is no GUI application. A destroyed instance clears
    // the guarded pointer, so start can run again.
    if (events || !application)
        return;
    events = new KeyboardEvents(NotificationCenter::defaultCenter(), application);
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    auto report = [inputMethod, target = events.data()] {
        target->keyboardChanged(inputMethod->isVisible(), inputMethod->keyboardRectangle());
    };
    connect(inputMethod, &QInputMethod::visibleChanged, events, report);
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, events, report);
}

KeyboardEvents::KeyboardEvents(NotificationCenter& center, QObject* parent)
    : QObject(parent)
    , center_(center)
{
}

void KeyboardEvents::keyboardChanged(bool visible, const QRectF& frame)
{
    // Some input methods report a visible keyboard of no size.
    visible = visible && !frame.isEmpty();
    // A rectangle that changes while the keyboard stays visible posts nothing.
    if (visible == visible_)
        return;
    visible_ = visible;
    QVariantMap userInfo { { frameEndUserInfoKey(), frame } };
    center_.post(visible ? willShowNotification() : willHideNotification(), userInfo);
}

} // namespace vimble
