#pragma once

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/FailureHandlerViewInput.h"

namespace vimble {

/// The profile view as its core sees it.
class ProfileViewInput : public virtual APIErrorHandlerViewInput, public FailureHandlerViewInput {
public:
    /// Shows the view model's rows; rows whose model is unchanged stay as they are.
    virtual void applyTableData() = 0;
    /// Configures every row again from the view model, unchanged ones too, so a switch the user
    /// flipped goes back to what the model says.
    virtual void reloadTableData() = 0;
    /// The blocking spinner over the screen while a save, mute or unmute runs.
    virtual void startSpinner() = 0;

protected:
    ~ProfileViewInput() override = default;
};

} // namespace vimble
