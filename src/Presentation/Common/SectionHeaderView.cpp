#include "Common/ViewExtensions.h"
#include "Presentation/Common/SectionHeaderView.h"

#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/WidgetRegistry.h"

#include <QLabel>

namespace vimble {

VIMBLE_REGISTER_WIDGET(SectionHeaderView)

SectionHeaderView::SectionHeaderView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
    LayoutLoader::connectOutlets(this, contentView());
    keepPlainText(titleLabel);
}

void SectionHeaderView::configure(const std::optional<QString>& title)
{
    // A layout that lost its label has nothing to show the title in.
    if (titleLabel)
        titleLabel->setText(title.value_or(QString()));
}

} // namespace vimble
