/*
 * Keeps a row widget's selection style and its selected and pressed flags, repaints only when one
 * of them changes, and fills the whole cell gray while it is selected or pressed, unless its style
 * is none.
 */
#include "Platform/Ui/TableViewCell.h"

#include <QPainter>

namespace vimble {

TableViewCell::TableViewCell(QWidget* parent)
    : QWidget(parent)
{
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    if (selectionStyle_ == style)
        return;
    selectionStyle_ = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    update();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    // Either flag alone is enough to paint the fill.
    if (selectionStyle_ == SelectionStyle::none || !(selected_ || highlighted_))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xD1, 0xD1, 0xD6));
}

} // namespace vimble
