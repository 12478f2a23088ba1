#include "Presentation/Profile/ProfileITextInputTableCell.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(ProfileITextInputTableCell)

ProfileITextInputTableCell::ProfileITextInputTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

} // namespace vimble
