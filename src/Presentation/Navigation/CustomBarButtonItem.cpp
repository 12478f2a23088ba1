/*
 * Builds a bar item from a BarButtonItem entry and forwards its taps to a weakly held delegate.
 */
#include "Presentation/Navigation/CustomBarButtonItem.h"

#include "Presentation/Navigation/CustomBarButtonItemDelegate.h"

namespace vimble {

CustomBarButtonItem::CustomBarButtonItem(BarButtonItem item, std::weak_ptr<CustomBarButtonItemDelegate> delegate)
    : delegate_(std::move(delegate))
{
    const BarButtonItem::Data data = item.data();
    setTitle(data.title.value_or(QString()));
    setImage(data.image);
    setTintColor(data.color);
    setFont(item.textAttributes());
    setObjectName(item.objectName());
    setAccessibilityLabel(item.accessibilityLabel());
    setAction([this] { barButtonTapped(); });
    // The entry is read for title, image, colour, font, name and label first and moved into the
    // model only last.
    model_ = std::move(item);
}

void CustomBarButtonItem::barButtonTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->performNavigationItemAction(*this);
}

} // namespace vimble
