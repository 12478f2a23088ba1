/*
 * Registers MessageTableCell with the widget registry as the row for a message or reply.
 */
#include "Presentation/TopicDetail/MessageTableCell.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(MessageTableCell)

MessageTableCell::MessageTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

} // namespace vimble
