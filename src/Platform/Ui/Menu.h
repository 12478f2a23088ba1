#pragma once

#include "Platform/Ui/MenuAction.h"

#include <QIcon>
#include <QList>
#include <QString>

class QMenu;
class QWidget;

namespace vimble {

/// The model of a context menu: a title, an icon and its entries in order.
class Menu {
public:
    explicit Menu(QString title = {}, QIcon image = {}, QList<MenuAction> children = {});

    const QString& title() const { return title_; }
    const QIcon& image() const { return image_; }
    const QList<MenuAction>& children() const { return children_; }
    bool isEmpty() const { return children_.isEmpty(); }

    /// What the menu was made for, so its screen can tell menus apart; empty unless set.
    const QString& identifier() const { return identifier_; }
    void setIdentifier(QString identifier) { identifier_ = std::move(identifier); }

    /// A popup of the entries, owned by `parent`; choosing an entry runs its handler. Destructive
    /// entries carry the property "destructive" and are drawn in red (see `MenuStyle`).
    QMenu* makePopup(QWidget* parent) const;

private:
    QString title_;
    QIcon image_;
    QList<MenuAction> children_;
    QString identifier_;
};

} // namespace vimble
