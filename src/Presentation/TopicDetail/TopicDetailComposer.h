#pragma once

#include "Presentation/Messages/MessageScreenServices.h"
#include "Presentation/TopicDetail/TopicDetailComposerInput.h"
#include "Presentation/TopicDetail/TopicDetailCore.h"

#include <memory>

namespace vimble {

class TopicDetailVC;

/// Assembles the thread of one topic. Nothing is shared between openings, and nothing is asked of
/// the store or the service until the screen loads. The screen owns its core; the core holds the
/// screen and the container weakly.
class TopicDetailComposer {
public:
    /// What a thread is built over: the library's shared store, cache and network, unless a test
    /// gives its own.
    using Services = MessageScreenServices;

    /// The thread's core over the topic's stored record, the message and report services, the
    /// providers and the data composers; the core makes its own message query.
    static std::shared_ptr<TopicDetailCore> makeCore(const TopicDetailComposerInput& input, const Services& services,
                                                     TopicDetailCore::Environment environment);

    /// The thread over the library's shared store, cache and network; its messages open their
    /// replies over the same.
    static TopicDetailComposer compose(const TopicDetailComposerInput& input);
    /// The thread over `services`, its core in `environment`, which also names the screens it opens.
    static TopicDetailComposer compose(const TopicDetailComposerInput& input, const Services& services,
                                       TopicDetailCore::Environment environment);

    /// The screen, ready to be pushed.
    const std::shared_ptr<TopicDetailVC>& viewController() const { return viewController_; }

private:
    explicit TopicDetailComposer(std::shared_ptr<TopicDetailVC> viewController);

    std::shared_ptr<TopicDetailVC> viewController_;
};

} // namespace vimble
