#pragma once

#include "Network/APIErrorHandlerViewInput.h"
#include "Network/FailureHandlerViewInput.h"

namespace vimble {

/// The create-topic view as its core sees it.
class CreateTopicViewInput : public virtual APIErrorHandlerViewInput, public FailureHandlerViewInput {
public:
    /// The blocking spinner over the screen while the topic is created.
    virtual void startSpinner() = 0;

protected:
    ~CreateTopicViewInput() override = default;
};

} // namespace vimble
