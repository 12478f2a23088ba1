/*
 * Shows a horizontal row of item widgets over a background filled with a settable colour, and
 * gives each QAction added to the widget a ToolbarButton kept in step with it. actionEvent creates
 * and places the button, then shares the ActionChanged path to copy the title and the enabled and
 * visible state; removing the action deletes its button. sizeHint keeps the bar at least 44 pixels
 * tall, and sizeToFit applies that height while keeping the width.
 */
#include "Platform/Ui/Toolbar.h"

#include "Platform/Ui/WidgetRegistry.h"

#include "Platform/Ui/ToolbarButton.h"

#include <QAction>
#include <QActionEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace vimble {

VIMBLE_REGISTER_WIDGET(Toolbar)

Toolbar::Toolbar(QWidget* parent)
    : QWidget(parent)
    , layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(16, 4, 16, 4);
}

void Toolbar::addItem(QWidget* item)
{
    layout_->addWidget(item);
}

void Toolbar::addFlexibleSpace()
{
    layout_->addStretch(1);
}

void Toolbar::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void Toolbar::sizeToFit()
{
    resize(width(), sizeHint().height());
}

QSize Toolbar::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    // Items wanting 30 pixels still give a 44-pixel bar; taller items raise it.
    return QSize(hint.width(), std::max(44, hint.height()));
}

void Toolbar::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        auto* item = new ToolbarButton(this);
        connect(item, &ToolbarButton::triggered, action, &QAction::trigger);
        // The button goes just before the button of the action it precedes; with no `before`, -1
        // appends it.
        const int before = event->before() ? layout_->indexOf(actionItems_.value(event->before())) : -1;
        layout_->insertWidget(before, item);
        actionItems_.insert(action, item);
        // Falls through so the new button takes the action's title and states at once.
        [[fallthrough]];
    }
    case QEvent::ActionChanged:
        if (ToolbarButton* item = actionItems_.value(action)) {
            item->setTitle(action->text());
            item->setEnabled(action->isEnabled());
            item->setVisible(action->isVisible());
        }
        break;
    case QEvent::ActionRemoved:
        // take removes the entry and hands back its button, which is deleted here.
        delete actionItems_.take(action);
        break;
    default:
        break;
    }
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
}

} // namespace vimble
