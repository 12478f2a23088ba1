#pragma once

namespace vimble {

class CustomBarButtonItem;

/// Receives the taps of the bar items it made.
class CustomBarButtonItemDelegate {
public:
    virtual void performNavigationItemAction(CustomBarButtonItem& item) = 0;

protected:
    virtual ~CustomBarButtonItemDelegate() = default;
};

} // namespace vimble
