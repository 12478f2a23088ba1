#include "Platform/Ui/TableViewCell.h"

namespace vimble {

TableViewCell::TableViewCell(QWidget* parent)
    : QWidget(parent)
{
}

} // namespace vimble
