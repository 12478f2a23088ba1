#pragma once

#include "Common/ShakeButtonState.h"
#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"
#include "Presentation/TopicSettings/TopicSettingsShakeButtonType.h"

#include <functional>

namespace vimble {

/// The topic settings view as its core sees it. Its blocking spinner, while a mute, unmute or
/// report runs, is `ReloadableView`'s.
class TopicSettingsViewInput : public FailureHandlerViewInput, public ReloadableView {
public:
    /// Shows the view model's rows; rows whose model is unchanged stay as they are.
    virtual void applyTableData() = 0;
    /// Configures every row again from the view model, unchanged ones too, so a switch the user
    /// flipped goes back to what the model says.
    virtual void reloadTableData() = 0;
    /// Plays `state` on one of the two buttons; `completion` runs once a success or an error has
    /// played, never for loading.
    virtual void updateButton(ShakeButtonState state, TopicSettingsShakeButtonType type,
                              std::function<void()> completion) = 0;
    using APIErrorHandlerViewInput::updateButton;

protected:
    ~TopicSettingsViewInput() override = default;
};

} // namespace vimble
