#pragma once

#include "Common/AlertShowable.h"
#include "Common/ShakeButtonState.h"
#include "Common/StubType.h"

#include <functional>

namespace vimble {

/// What the error view actions need of a screen. By default the button reports done at once and
/// no stub is shown.
class APIErrorHandlerViewInput : public virtual AlertShowable {
public:
    /// Shows `state` on the action button; `completion` runs when the button has finished.
    virtual void updateButton(ShakeButtonState state, std::function<void()> completion)
    {
        if (completion)
            completion();
    }
    virtual void updateView(StubType type) { }

protected:
    ~APIErrorHandlerViewInput() override = default;
};

} // namespace vimble
