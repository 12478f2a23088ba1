#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace vimble {

class FocusRing;

/// What the keyboard does on the controls of the library's windows, whatever the host's style:
/// the focused button wears the focus ring while the person uses the keyboard (a key pressed, or
/// the focus moved by one; a click ends it), and Enter presses the focused button as Space does.
/// Tab's order is the windows' own (`TabOrder`). Watches the application from the first library
/// window (or list) on, and lives as long as the application object. Main thread.
class KeyboardFocus final : public QObject {
    Q_OBJECT

public:
    /// Starts watching, once per application.
    static void install();
    /// The ring of the focused button, when one wears it.
    static FocusRing* ring();
    /// The ring's colour; the light palette's highlight until set.
    static void setRingColor(const QColor& color);
    /// Enter or Return, of the keypad too, without a modifier.
    static bool isPlainEnter(const QKeyEvent& key);
    /// Gives `widget` the focus not by a key of its own: the ring goes along when the focus
    /// wore it.
    static void handOver(QWidget& widget);
    /// Whether the person uses the keyboard now: from a key pressed, or the focus moved by one,
    /// until the next click.
    static bool keyboardInUse();
    /// Calls `changed` while `context` lives whenever the keyboard comes into use or goes out of it.
    static void onKeyboardUseChanged(QObject& context, std::function<void()> changed);

Q_SIGNALS:
    void keyboardUseChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardFocus(QObject* parent);
    static KeyboardFocus* instance();

    void focusEntered(QWidget& widget, Qt::FocusReason reason);
    void setKeyboardInUse(bool inUse);
    void showRing(QWidget* control);

    QPointer<FocusRing> ring_;
    QColor ringColor_;
    bool fromKeyboard_ = false;
};

} // namespace vimble
