#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace vimble {

class FocusRing;

/// What the keyboard does on the controls of the library's windows, whatever the host's style:
/// the focused button wears the focus ring while the focus came from the keyboard (not from a
/// click), and Enter presses the focused button as Space does. Tab's order is the windows' own
/// (`TabOrder`). Watches the application from the first library window on, and lives as long
/// as the application object. Main thread.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardFocus(QObject* parent);
    static KeyboardFocus* instance();

    void focusEntered(QWidget& widget, Qt::FocusReason reason);
    void showRing(QWidget* control);

    QPointer<FocusRing> ring_;
    QColor ringColor_;
    bool fromKeyboard_ = false;
};

} // namespace vimble
