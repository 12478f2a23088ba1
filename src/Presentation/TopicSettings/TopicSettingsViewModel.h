#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/TopicSettings/TopicSettingsSectionCellModels.h"
#include "Presentation/TopicSettings/TopicSubscribedState.h"

namespace vimble {

/// What the topic settings screen shows. The core writes it; the view observes the states and
/// reads the rows when it applies them. Main thread only.
class TopicSettingsViewModel {
public:
    TopicSettingsViewModel() = default;

    Published<TopicSubscribedState> subscribedState { TopicSubscribedState::unsubscribed };
    /// The holder changed the title or picked a photo: done shows instead of subscribe.
    Published<bool> isEditMode { false };
    /// The edit may be sent: there is a title and no upload is pending. Kept while edit mode is off.
    Published<bool> isValidEditModel { false };
    TopicSettingsSectionCellModels sectionsCellModels;
};

} // namespace vimble
