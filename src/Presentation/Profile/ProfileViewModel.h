#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/Photos/AvatarModel.h"
#include "Presentation/Profile/ProfileCellModels.h"

#include <optional>

namespace vimble {

/// What the profile screen shows. The core writes it; the view observes the avatar and reads the
/// rows when the core asks it to apply them. Main thread only.
class ProfileViewModel {
public:
    ProfileViewModel() = default;

    /// The account holder's avatar with a photo picked on the screen; none before the user is read.
    Published<std::optional<AvatarModel>> avatarModel;
    Published<ProfileCellModels> cellModels;
};

} // namespace vimble
