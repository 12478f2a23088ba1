#include "Presentation/Common/StubView.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(StubView)

StubView::StubView(QWidget* parent)
    : QWidget(parent)
{
}

} // namespace vimble
