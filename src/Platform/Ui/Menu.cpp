/*
 * Turns the menu model into a QMenu popup with its own MenuStyle, a section header when the title
 * is not empty, and one action per entry in order. Choosing an action calls a copy of that entry's
 * perform().
 */
#include "Platform/Ui/Menu.h"

#include "Platform/Ui/MenuStyle.h"

#include <QMenu>

namespace vimble {

Menu::Menu(QString title, QIcon image, QList<MenuAction> children)
    : title_(std::move(title))
    , image_(std::move(image))
    , children_(std::move(children))
{
}

QMenu* Menu::makePopup(QWidget* parent) const
{
    auto* popup = new QMenu(parent);
    auto* style = new MenuStyle;
    // Parented to the popup so the style is deleted with it, since QWidget::setStyle does not take
    // ownership.
    style->setParent(popup);
    popup->setStyle(style);
    popup->setTitle(title_);
    popup->setIcon(image_);
    if (!title_.isEmpty())
        popup->addSection(title_);
    for (const MenuAction& entry : children_) {
        // A menu would read '&' as a shortcut marker.
        QString text = entry.title();
        auto* action = popup->addAction(entry.image(), text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setEnabled(!entry.isDisabled());
        action->setProperty(MenuStyle::destructiveProperty(), entry.isDestructive());
        // The lambda holds its own copy of the entry, handler included.
        QObject::connect(action, &QAction::triggered, popup, [entry] { entry.perform(); });
    }
    return popup;
}

} // namespace vimble
