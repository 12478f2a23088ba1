#include "Platform/Ui/PreferredHeight.h"

#include <QLayout>

namespace vimble {

namespace {

// A layout and the layouts nested in it keep their own measurements.
void invalidateNested(QLayout& layout)
{
    layout.invalidate();
    for (int i = 0; i < layout.count(); ++i) {
        if (QLayout* nested = layout.itemAt(i)->layout())
            invalidateNested(*nested);
    }
}

} // namespace

void forgetMeasuredSizes(QWidget& widget)
{
    if (QLayout* layout = widget.layout())
        invalidateNested(*layout);
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        if (child->isWindow())
            continue;
        // Empties the size caches of the layout item that holds the child.
        child->updateGeometry();
        if (QLayout* layout = child->layout())
            invalidateNested(*layout);
    }
}

} // namespace vimble
