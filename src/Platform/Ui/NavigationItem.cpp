/*
 * Holds what a screen shows in the navigation bar and emits changed whenever any of it changes, so
 * a single listener on the item hears both its own setters and changes inside its bar items. The
 * title, back-button hiding and large-title setters skip the signal when the value is unchanged,
 * while the item setters always emit it. Each bar item placed is connected to this item's signal
 * once.
 */
#include "Platform/Ui/NavigationItem.h"

#include "Platform/Ui/BarItem.h"

#include <QWidget>

namespace vimble {

NavigationItem::NavigationItem() = default;

NavigationItem::~NavigationItem()
{
    // The item owns its title view; deleting through the guarded pointer does nothing when the
    // view was already destroyed elsewhere.
    delete titleView_.data();
}

void NavigationItem::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    if (titleView_ == view)
        return;
    // The replaced view is hidden and unparented at once, so it leaves the bar straight away,
    // while deleteLater holds its deletion until the event loop runs.
    if (titleView_) {
        titleView_->hide();
        titleView_->setParent(nullptr);
        titleView_->deleteLater();
    }
    titleView_ = view;
    Q_EMIT changed();
}

// The animated flag is ignored, and the signal is emitted even when the new list equals the old
// one.
void NavigationItem::setLeftBarButtonItems(Items items, bool)
{
    leftItems_ = std::move(items);
    watch(leftItems_);
    Q_EMIT changed();
}

std::shared_ptr<BarItem> NavigationItem::leftBarButtonItem() const
{
    return leftItems_.isEmpty() ? nullptr : leftItems_.first();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarItem> item, bool animated)
{
    // A null item clears that side rather than placing an empty entry.
    setLeftBarButtonItems(item ? Items { std::move(item) } : Items {}, animated);
}

void NavigationItem::setRightBarButtonItems(Items items, bool)
{
    rightItems_ = std::move(items);
    watch(rightItems_);
    Q_EMIT changed();
}

std::shared_ptr<BarItem> NavigationItem::rightBarButtonItem() const
{
    return rightItems_.isEmpty() ? nullptr : rightItems_.first();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarItem> item, bool animated)
{
    setRightBarButtonItems(item ? Items { std::move(item) } : Items {}, animated);
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarItem> item)
{
    backItem_ = std::move(item);
    watch(backItem_);
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    if (hidesBackButton_ == hides)
        return;
    hidesBackButton_ = hides;
    Q_EMIT changed();
}

void NavigationItem::setLargeTitleDisplayMode(LargeTitleDisplayMode mode)
{
    if (largeTitleMode_ == mode)
        return;
    largeTitleMode_ = mode;
    Q_EMIT changed();
}

void NavigationItem::watch(const Items& items)
{
    for (const auto& item : items)
        watch(item);
}

void NavigationItem::watch(const std::shared_ptr<BarItem>& item)
{
    if (!item)
        return;
    // One connection per item, however often it is placed again.
    connect(item.get(), &BarItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
}

} // namespace vimble
