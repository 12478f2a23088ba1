#pragma once

#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"

namespace vimble {

/// The profile view as its core sees it. Its blocking spinner, while a save, mute or unmute
/// runs, is `ReloadableView`'s.
class ProfileViewInput : public FailureHandlerViewInput, public ReloadableView {
public:
    /// Shows the view model's rows; rows whose model is unchanged stay as they are.
    virtual void applyTableData() = 0;
    /// Configures every row again from the view model, unchanged ones too, so a switch the user
    /// flipped goes back to what the model says.
    virtual void reloadTableData() = 0;

protected:
    ~ProfileViewInput() override = default;
};

} // namespace vimble
