#include "Platform/Ui/Toolbar.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vimble {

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
    return QSize(hint.width(), std::max(44, hint.height()));
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
}

} // namespace vimble
