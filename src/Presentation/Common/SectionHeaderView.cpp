#include "Presentation/Common/SectionHeaderView.h"

#include "Platform/Ui/WidgetRegistry.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(SectionHeaderView)

SectionHeaderView::SectionHeaderView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
}

} // namespace vimble
