#pragma once

#include "Presentation/TopicSettings/TopicSettingsCellType.h"

namespace vimble {

/// Hears the user flip a settings row's switch.
class TopicSettingsTableCellDelegate {
public:
    virtual ~TopicSettingsTableCellDelegate() = default;

    /// `isEnabled` is the switch's new state: on means notifications on.
    virtual void switchDidChanged(TopicSettingsCellType type, bool isEnabled) = 0;
};

} // namespace vimble
