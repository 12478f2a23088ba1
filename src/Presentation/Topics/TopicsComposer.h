#pragma once

#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/Topic.h"
#include "Presentation/Navigation/ComposerEnvironment.h"
#include "Presentation/Topics/TopicType.h"
#include "Presentation/Topics/TopicsContainerInput.h"

#include <memory>

namespace vimble {

class TopicsVC;

/// Assembles the root screen: its store queries and streams, the services it calls, its core and
/// its view controller. Nothing is loaded or requested until the view loads.
class TopicsComposer {
public:
    static TopicsComposer compose(const TopicsContainerInput& input, const ComposerEnvironment& environment = {});

    /// The query behind a list: newest content first, not deleted, the subscribed list only joined
    /// topics. No limit: the list grows as its pages land; the recorded offsets only say where the
    /// next page starts.
    static FetchRequest<Topic> fetchRequest(TopicType type);

    const std::shared_ptr<TopicsVC>& viewController() const { return viewController_; }

private:
    explicit TopicsComposer(std::shared_ptr<TopicsVC> viewController);

    std::shared_ptr<TopicsVC> viewController_;
};

} // namespace vimble
