#include "Platform/Ui/MenuStyle.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace vimble {

const char* MenuStyle::destructiveProperty()
{
    return "destructive";
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The style is told only where an entry goes, so the entry is found by its place.
    const QAction* action = menu && item && element == CE_MenuItem ? menu->actionAt(item->rect.center()) : nullptr;
    if (!action || !action->property(destructiveProperty()).toBool()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem destructive(*item);
    const QColor red(0xFF, 0x3B, 0x30);
    // Only the text on the menu's own background turns red: on the highlight, red would be about as
    // dark as the highlight itself, so a highlighted entry keeps the highlighted text's colour.
    for (auto role : { QPalette::Text, QPalette::ButtonText, QPalette::WindowText })
        destructive.palette.setColor(role, red);
    QProxyStyle::drawControl(element, &destructive, painter, widget);
}

} // namespace vimble
