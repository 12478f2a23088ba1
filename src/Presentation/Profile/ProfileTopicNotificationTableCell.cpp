#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(ProfileTopicNotificationTableCell)

ProfileTopicNotificationTableCell::ProfileTopicNotificationTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

} // namespace vimble
