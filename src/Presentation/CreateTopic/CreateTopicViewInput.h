#pragma once

#include "Network/FailureHandlerViewInput.h"
#include "Presentation/Common/ReloadableView.h"

namespace vimble {

/// The create-topic view as its core sees it: the blocking spinner while the topic is created,
/// and the failure handling's alerts.
class CreateTopicViewInput : public FailureHandlerViewInput, public ReloadableView {
protected:
    ~CreateTopicViewInput() override = default;
};

} // namespace vimble
