#include "Platform/Ui/KeyboardFocus.h"

#include "Platform/Ui/FocusRing.h"
#include "Platform/Ui/InterfaceStyle.h"
#include "Platform/Ui/PresentationWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace vimble {

namespace {

QPointer<KeyboardFocus>& sharedKeyboardFocus()
{
    static QPointer<KeyboardFocus> shared;
    return shared;
}

bool inLibraryWindow(const QWidget& widget)
{
    return qobject_cast<const PresentationWindow*>(widget.window()) != nullptr;
}

bool wearsRing(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr;
}

bool isModifierKey(int key)
{
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

bool KeyboardFocus::isPlainEnter(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

KeyboardFocus::KeyboardFocus(QObject* parent)
    : QObject(parent)
    , ringColor_(InterfaceStyle::lightPalette().color(QPalette::Highlight))
{
}

KeyboardFocus* KeyboardFocus::instance()
{
    return sharedKeyboardFocus();
}

void KeyboardFocus::install()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || sharedKeyboardFocus())
        return;
    // Owned by the application, so nothing of it is left for static destruction.
    auto* watcher = new KeyboardFocus(application);
    sharedKeyboardFocus() = watcher;
    application->installEventFilter(watcher);
}

FocusRing* KeyboardFocus::ring()
{
    KeyboardFocus* watcher = instance();
    return watcher && watcher->ring_ && watcher->ring_->widget() ? watcher->ring_.data() : nullptr;
}

void KeyboardFocus::setRingColor(const QColor& color)
{
    install();
    if (KeyboardFocus* watcher = instance()) {
        watcher->ringColor_ = color;
        if (watcher->ring_)
            watcher->ring_->setColor(color);
    }
}

void KeyboardFocus::handOver(QWidget& widget)
{
    KeyboardFocus* watcher = instance();
    widget.setFocus(watcher && watcher->fromKeyboard_ ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

bool KeyboardFocus::keyboardInUse()
{
    KeyboardFocus* watcher = instance();
    return watcher && watcher->fromKeyboard_;
}

void KeyboardFocus::onKeyboardUseChanged(QObject& context, std::function<void()> changed)
{
    install();
    if (KeyboardFocus* watcher = instance())
        connect(watcher, &KeyboardFocus::keyboardUseChanged, &context, std::move(changed));
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress
        && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // Whether the keyboard is in use is the person's, in whichever window they are.
    if (type == QEvent::MouseButtonPress) {
        // A person who clicks has left the keyboard, also on a control a click does not focus:
        // the window it opens shows no ring.
        setKeyboardInUse(false);
        return false;
    }
    if (type == QEvent::FocusIn) {
        focusEntered(*widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    if (type == QEvent::FocusOut) {
        // A window that only lost its activation keeps its mark for when the focus comes back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && ring_ && ring_->widget() == widget)
            showRing(nullptr);
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isModifierKey(key->key()))
        setKeyboardInUse(true);
    QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->hasFocus() || !isPlainEnter(*key) || !inLibraryWindow(*button))
        return false;
    // What Space does, so every button's own way with Space (a toggle, a refusal) holds for Enter.
    if (!key->isAutoRepeat()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        if (button)
            QCoreApplication::sendEvent(button, &release);
    }
    return true;
}

void KeyboardFocus::focusEntered(QWidget& widget, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        setKeyboardInUse(false);
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        setKeyboardInUse(true);
        break;
    default:
        // A screen's first focus, the focus coming back to a window or from a menu: the person
        // goes on as before.
        break;
    }
    if (inLibraryWindow(widget))
        showRing(fromKeyboard_ && wearsRing(widget) ? &widget : nullptr);
}

void KeyboardFocus::setKeyboardInUse(bool inUse)
{
    if (fromKeyboard_ == inUse)
        return;
    fromKeyboard_ = inUse;
    QWidget* focused = QApplication::focusWidget();
    // The focus the person finds on taking up the keyboard shows at once.
    showRing(inUse && focused && wearsRing(*focused) && inLibraryWindow(*focused) ? focused : nullptr);
    Q_EMIT keyboardUseChanged();
}

void KeyboardFocus::showRing(QWidget* control)
{
    if (!control) {
        if (ring_)
            ring_->setWidget(nullptr);
        return;
    }
    if (!ring_) {
        ring_ = new FocusRing;
        ring_->setColor(ringColor_);
    }
    ring_->setWidget(control);
}

} // namespace vimble
