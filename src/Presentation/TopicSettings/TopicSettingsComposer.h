#pragma once

#include "Presentation/TopicSettings/TopicSettingsComposerInput.h"
#include "Presentation/TopicSettings/TopicSettingsCore.h"

#include <memory>

namespace vimble {

class NetworkManager;

/// Assembles a topic's settings afresh on every opening: the store query of the topic, the
/// services, the providers and composers, and the core over them.
class TopicSettingsComposer {
public:
    /// What the screen is made over; the shared instances where left empty.
    struct Environment {
        CoreDataService* storage = nullptr;
        AppCache* appCache = nullptr;
        NetworkManager* networkManager = nullptr;
        /// The photo sheet and the photo compression; without them no photo is picked.
        PhotoActionSheet photoActionSheet;
        PickedPhotoUpload::Compress photoResizer;
        TopicSettingsCore::Environment core;
    };

    TopicSettingsComposer() = delete;

    static std::shared_ptr<TopicSettingsCore> composeCore(const TopicSettingsComposerInput& input);
    static std::shared_ptr<TopicSettingsCore> composeCore(const TopicSettingsComposerInput& input,
                                                          Environment environment);
};

} // namespace vimble
