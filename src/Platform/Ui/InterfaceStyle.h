#pragma once

class QPalette;
class QWidget;

namespace vimble {

enum class UserInterfaceStyle { unspecified, light, dark };

/// The library draws its own windows in one fixed light palette, whatever the host uses.
class InterfaceStyle {
public:
    InterfaceStyle() = delete;

    static QPalette lightPalette();
    /// `light` gives the widget the light palette; any other style lets it inherit again.
    static void apply(QWidget& widget, UserInterfaceStyle style);
};

} // namespace vimble
