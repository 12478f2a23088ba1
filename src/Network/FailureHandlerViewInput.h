#pragma once

#include "Common/Presentable.h"
#include "Network/SpinnerStoppable.h"

namespace vimble {

/// What the failure handler needs of a screen.
class FailureHandlerViewInput : public virtual Presentable, public SpinnerStoppable {
protected:
    ~FailureHandlerViewInput() override = default;
};

} // namespace vimble
