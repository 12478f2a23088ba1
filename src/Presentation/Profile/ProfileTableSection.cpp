/*
 * Maps each profile table section to its header title; the text-input section gets none, so it
 * shows no header.
 */
#include "Presentation/Profile/ProfileTableSection.h"

#include "Resources/Localizations.h"

namespace vimble {

std::optional<QString> title(ProfileTableSection section)
{
    if (section == ProfileTableSection::notifications)
        return localizedString(Localizations::Profile::vimbleProfileNotificationsTitle);
    return std::nullopt;
}

} // namespace vimble
