/*
 * Holds a bar button's look and action, and emits changed whenever a setter alters a value, so the
 * bar can redraw. The item owns its custom view and deletes it on destruction or replacement.
 * Because the view is held in a QPointer, deleting it does nothing once the view has been
 * destroyed elsewhere.
 */
#include "Platform/Ui/BarItem.h"

#include <QWidget>

namespace vimble {

BarItem::BarItem() = default;

BarItem::BarItem(const QString& title, const QIcon& image, Action action)
    : title_(title)
    , image_(image)
    , action_(std::move(action))
{
}

BarItem::BarItem(QWidget* customView)
    : customView_(customView)
{
}

BarItem::~BarItem()
{
    delete customView_.data();
}

void BarItem::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    Q_EMIT changed();
}

void BarItem::setImage(const QIcon& image)
{
    // Icons are not compared, so this always emits changed.
    image_ = image;
    Q_EMIT changed();
}

void BarItem::setTintColor(std::optional<QColor> color)
{
    if (tintColor_ == color)
        return;
    tintColor_ = color;
    Q_EMIT changed();
}

void BarItem::setFont(std::optional<QFont> font)
{
    if (font_ == font)
        return;
    font_ = std::move(font);
    Q_EMIT changed();
}

void BarItem::setAccessibilityLabel(const QString& label)
{
    if (accessibilityLabel_ == label)
        return;
    accessibilityLabel_ = label;
    Q_EMIT changed();
}

void BarItem::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Q_EMIT changed();
}

void BarItem::setHidden(bool hidden)
{
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    Q_EMIT changed();
}

void BarItem::setCustomView(QWidget* view)
{
    if (customView_ == view)
        return;
    // Deleting the old view before storing the new one means the item never owns two views at
    // once.
    delete customView_.data();
    customView_ = view;
    Q_EMIT changed();
}

void BarItem::trigger()
{
    if (!enabled_)
        return;
    // The action may release the screen that holds this item.
    QPointer<BarItem> self(this);
    if (action_) {
        // The action is copied first, so running it stays valid even if it replaces action_ or
        // destroys the item.
        const Action action = action_;
        action();
    }
    // The QPointer becomes null if the action deleted this item, so only a live item emits
    // triggered.
    if (self)
        Q_EMIT triggered();
}

} // namespace vimble
