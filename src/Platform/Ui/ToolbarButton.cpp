/*
 * Shows either a title Button or a caller's custom view in a margin-free row, hiding the title
 * button while a custom view is set. Clicks on the title button are re-emitted as triggered, and
 * applyTint copies the tint to the title button and to a custom view that is a Button after each
 * change of view or colour.
 */
#include "Platform/Ui/ToolbarButton.h"

#include "Platform/Ui/Button.h"

#include <QHBoxLayout>

namespace vimble {

ToolbarButton::ToolbarButton(QWidget* parent)
    : QWidget(parent)
    , titleButton_(new Button(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleButton_);
    connect(titleButton_, &QAbstractButton::clicked, this, &ToolbarButton::triggered);
    applyTint();
}

void ToolbarButton::setCustomView(QWidget* view)
{
    if (customView_ == view)
        return;
    delete customView_;
    customView_ = view;
    titleButton_->setVisible(!view);
    if (view)
        layout()->addWidget(view);
    applyTint();
}

QString ToolbarButton::title() const
{
    return titleButton_->title();
}

void ToolbarButton::setTitle(const QString& title)
{
    titleButton_->setTitle(title);
}

void ToolbarButton::setTintColor(const QColor& color)
{
    tintColor_ = color;
    applyTint();
}

void ToolbarButton::applyTint()
{
    titleButton_->setTintColor(tintColor_);
    if (auto* button = qobject_cast<Button*>(customView_))
        button->setTintColor(tintColor_);
}

} // namespace vimble
