#include "Presentation/Topics/TopicTableCell.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicTableCell)

TopicTableCell::TopicTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

} // namespace vimble
