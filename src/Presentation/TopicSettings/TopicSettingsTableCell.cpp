#include "Presentation/TopicSettings/TopicSettingsTableCell.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicSettingsTableCell)

TopicSettingsTableCell::TopicSettingsTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

} // namespace vimble
