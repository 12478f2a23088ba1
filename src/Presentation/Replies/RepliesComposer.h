#pragma once

#include "Presentation/Messages/MessageScreenServices.h"
#include "Presentation/Replies/RepliesComposerInput.h"
#include "Presentation/Replies/RepliesCore.h"

#include <memory>

namespace vimble {

class RepliesVC;
class ViewController;

/// Assembles the replies of one message: its store queries, services, providers, data composers,
/// core and view controller. Nothing is shared between openings but the store, the cache and the
/// network, and nothing is asked of them until the screen loads.
class RepliesComposer {
public:
    /// The library's shared store, cache and network, unless a test gives its own.
    using Services = MessageScreenServices;

    static RepliesComposer compose(const RepliesComposerInput& input);
    static RepliesComposer compose(const RepliesComposerInput& input, const Services& services,
                                   RepliesCore::Environment environment);

    /// The screen to push, in the shape of the thread's replies factory.
    static std::shared_ptr<ViewController> makeScreen(std::weak_ptr<TransitionHandlerProtocol> transitionHandler,
                                                      const APITopic& topic, const APIMessage& message,
                                                      std::weak_ptr<RepliesComposerOutput> output);

    const std::shared_ptr<RepliesVC>& viewController() const { return viewController_; }

private:
    explicit RepliesComposer(std::shared_ptr<RepliesVC> viewController);

    std::shared_ptr<RepliesVC> viewController_;
};

} // namespace vimble
