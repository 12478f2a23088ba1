#include "Presentation/Replies/RepliesNavigationView.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(RepliesNavigationView)

RepliesNavigationView::RepliesNavigationView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
}

} // namespace vimble
