#include "Presentation/Profile/ProfilePhotoTableHeaderView.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(ProfilePhotoTableHeaderView)

ProfilePhotoTableHeaderView::ProfilePhotoTableHeaderView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
}

} // namespace vimble
