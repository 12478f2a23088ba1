#pragma once

#include "Presentation/TopicSettings/TopicSettingsComposerInput.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"

#include <memory>

namespace vimble {

class NetworkManager;
class TopicSettingsVC;

/// Assembles a topic's settings afresh on every opening: the store query of the topic, the
/// services, the providers and composers, the core over them and its view controller.
class TopicSettingsComposer {
public:
    /// What the screen is made over; the shared instances where left empty.
    struct Environment {
        CoreDataService* storage = nullptr;
        AppCache* appCache = nullptr;
        NetworkManager* networkManager = nullptr;
        /// The photo sheet and the photo compression; the library's own where left empty.
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        TopicSettingsCore::Environment core;
    };

    static TopicSettingsComposer compose(const TopicSettingsComposerInput& input);
    static TopicSettingsComposer compose(const TopicSettingsComposerInput& input, Environment environment);

    /// The core alone, for a view of the caller's.
    static std::shared_ptr<TopicSettingsCore> composeCore(const TopicSettingsComposerInput& input);
    static std::shared_ptr<TopicSettingsCore> composeCore(const TopicSettingsComposerInput& input,
                                                          Environment environment);

    /// Owns the core.
    const std::shared_ptr<TopicSettingsVC>& viewController() const { return viewController_; }

private:
    explicit TopicSettingsComposer(std::shared_ptr<TopicSettingsVC> viewController);

    std::shared_ptr<TopicSettingsVC> viewController_;
};

} // namespace vimble
