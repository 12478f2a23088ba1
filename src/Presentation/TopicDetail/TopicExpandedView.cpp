#include "Presentation/TopicDetail/TopicExpandedView.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicExpandedView)

TopicExpandedView::TopicExpandedView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
}

} // namespace vimble
