#pragma once

#include "Presentation/CreateTopic/CreateTopicComposerInput.h"
#include "Presentation/Navigation/ComposerEnvironment.h"

#include <memory>

namespace vimble {

class CreateTopicVC;

/// Assembles the modal create-topic screen: its services, the photo sources and compression, its
/// core and its view controller. Each opening gets its own.
class CreateTopicComposer {
public:
    static CreateTopicComposer compose(const CreateTopicComposerInput& input,
                                       const ComposerEnvironment& environment = {});

    const std::shared_ptr<CreateTopicVC>& viewController() const { return viewController_; }

private:
    explicit CreateTopicComposer(std::shared_ptr<CreateTopicVC> viewController);

    std::shared_ptr<CreateTopicVC> viewController_;
};

} // namespace vimble
