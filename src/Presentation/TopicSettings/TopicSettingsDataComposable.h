#pragma once

#include "Persistance/Models/APITopic.h"
#include "Presentation/Photos/LocalAvatarModel.h"
#include "Presentation/TopicSettings/TopicEditTableCellModel.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellModel.h"

#include <QList>

#include <optional>

namespace vimble {

/// Turns a topic into the rows of its settings screen.
class TopicSettingsDataComposable {
public:
    virtual ~TopicSettingsDataComposable() = default;

    /// The title row, carrying `localAvatarModel`, a photo picked on the screen.
    virtual TopicEditTableCellModel mapToEditCellsModel(const APITopic& topic,
                                                        const std::optional<LocalAvatarModel>& localAvatarModel) const = 0;
    /// One row per kind, in the order given, the first and the last marked.
    virtual QList<TopicSettingsTableCellModel> mapToSettingsCellsModels(const APITopic& topic,
                                                                        const QList<TopicSettingsCellType>& types) const = 0;
};

} // namespace vimble
