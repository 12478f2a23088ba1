/*
 * Supplies section header text: the settings section gets its localized label, and the other
 * sections get none.
 */
#include "Presentation/TopicSettings/TopicSettingsTableSection.h"

#include "Resources/Localizations.h"

namespace vimble {

std::optional<QString> title(TopicSettingsTableSection section)
{
    if (section == TopicSettingsTableSection::settings)
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsSettingsLabel);
    return std::nullopt;
}

} // namespace vimble
