#pragma once

class QWidget;

namespace vimble {

class ViewController;

/// The window the library works against. Its own top window comes first, found from the list
/// of windows it opened, never from the system's focus; then the host's active modal dialog,
/// then the host's active window; when the system names no active window, the host's one shown
/// window, if it shows just one.
class KeyWindow {
public:
    KeyWindow() = delete;

    static QWidget* current();
    /// The screen at the root of a window: for a window the library opened, the screen its
    /// presentations started from; for a screen's own window, that screen; for any other host
    /// window, a stand-in that lives as long as the window.
    static ViewController* rootViewController(QWidget* window);
};

} // namespace vimble
