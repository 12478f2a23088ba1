/*
 * Builds one light palette and applies it to widgets on request. makeLightPalette gives the
 * active, inactive and disabled groups the same roles, except that the disabled group gets dimmer
 * text colours. lightPalette keeps the result in a function-local static, so it is built on first
 * use only. apply either sets that palette or hands the widget an empty one.
 */
#include "Platform/Ui/InterfaceStyle.h"

#include <QPalette>
#include <QWidget>

namespace vimble {

namespace {

QPalette makeLightPalette()
{
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor black(0x00, 0x00, 0x00);
    // The alpha argument makes secondary and disabled text translucent over whatever background
    // lies beneath.
    const QColor secondaryText(0x3C, 0x3C, 0x43, 0x99);
    const QColor groupedBackground(0xF2, 0xF2, 0xF7);
    const QColor separator(0xC6, 0xC6, 0xC8);
    const QColor systemBlue(0x00, 0x7A, 0xFF);
    const QColor disabledText(0x3C, 0x3C, 0x43, 0x4C);

    // Roles the loop leaves unset keep what this constructor derives from white.
    QPalette palette(white);
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, white);
        palette.setColor(group, QPalette::WindowText, disabled ? disabledText : black);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::AlternateBase, groupedBackground);
        palette.setColor(group, QPalette::Text, disabled ? disabledText : black);
        palette.setColor(group, QPalette::PlaceholderText, secondaryText);
        palette.setColor(group, QPalette::Button, groupedBackground);
        palette.setColor(group, QPalette::ButtonText, disabled ? disabledText : black);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::Highlight, systemBlue);
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, systemBlue);
        palette.setColor(group, QPalette::LinkVisited, systemBlue);
        palette.setColor(group, QPalette::ToolTipBase, white);
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, groupedBackground);
        palette.setColor(group, QPalette::Mid, separator);
        // darker(120) divides the separator's brightness by 1.2.
        palette.setColor(group, QPalette::Dark, separator.darker(120));
        palette.setColor(group, QPalette::Shadow, black);
    }
    return palette;
}

} // namespace

QPalette InterfaceStyle::lightPalette()
{
    // Made once: every screen and window of the library takes it.
    static const QPalette palette = makeLightPalette();
    return palette;
}

void InterfaceStyle::apply(QWidget& widget, UserInterfaceStyle style)
{
    // Any style other than light, unspecified included, sets an empty palette with no roles
    // resolved, so the widget takes its colours from its parent again.
    if (style == UserInterfaceStyle::light)
        widget.setPalette(lightPalette());
    else
        widget.setPalette(QPalette());
}

} // namespace vimble
