#pragma once

#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/TopicSettings/TopicSettingsComposerInput.h"

#include <memory>

namespace vimble {

class TopicSettingsCore;
class TopicSettingsVC;

/// Assembles a topic's settings afresh on every opening: the store query of the topic, the
/// services, the providers and composers, the core over them and its view controller.
class TopicSettingsComposer {
public:
    static TopicSettingsComposer compose(const TopicSettingsComposerInput& input,
                                         const ComposerEnvironment& environment = {});

    /// The core alone, for a view of the caller's.
    static std::shared_ptr<TopicSettingsCore> composeCore(const TopicSettingsComposerInput& input,
                                                          const ComposerEnvironment& environment = {});

    /// Owns the core.
    const std::shared_ptr<TopicSettingsVC>& viewController() const { return viewController_; }

private:
    explicit TopicSettingsComposer(std::shared_ptr<TopicSettingsVC> viewController);

    std::shared_ptr<TopicSettingsVC> viewController_;
};

} // namespace vimble
