#pragma once

#include "Platform/Ui/BarItem.h"
#include "Presentation/Navigation/BarButtonItem.h"

#include <memory>
#include <optional>

namespace vimble {

class CustomBarButtonItemDelegate;

/// A bar button made from a vocabulary entry; its taps go to the delegate, held weakly, and do
/// nothing once it is gone.
class CustomBarButtonItem final : public BarItem {
    Q_OBJECT

public:
    CustomBarButtonItem(BarButtonItem item, std::weak_ptr<CustomBarButtonItemDelegate> delegate);

    const std::optional<BarButtonItem>& model() const { return model_; }

    void barButtonTapped();

private:
    std::optional<BarButtonItem> model_;
    std::weak_ptr<CustomBarButtonItemDelegate> delegate_;
};

} // namespace vimble
