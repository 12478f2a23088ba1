#include "Presentation/TopicSettings/TopicEditTableCell.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicEditTableCell)

TopicEditTableCell::TopicEditTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

} // namespace vimble
