/*
 * A hidden, unfocusable overlay that, when shown, paints only a rounded outline.
 */
#include "Platform/Ui/TableFocusMark.h"

#include <QPainter>

namespace vimble {

TableFocusMark::TableFocusMark(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TableFocusMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), lineWidth));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the line keeps the whole stroke inside the widget.
    const qreal inset = lineWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
}

} // namespace vimble
