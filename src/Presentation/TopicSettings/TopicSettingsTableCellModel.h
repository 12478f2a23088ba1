#pragma once

#include "Presentation/TopicSettings/TopicSettingsCellType.h"

#include <QHashFunctions>

#include <optional>

namespace vimble {

/// A row of the settings or report section. Its whole value is the row's identity in the table.
struct TopicSettingsTableCellModel {
    TopicSettingsCellType type = TopicSettingsCellType::notifications;
    /// The switch of the notifications row, on while notifications are on; none for other rows.
    std::optional<bool> isEnabled;
    /// First and last of its section: they decide the row's separator lines.
    bool isFirst = false;
    bool isLast = false;

    /// The layout and reuse identifier of the row.
    static QString reuseIdentifier() { return QStringLiteral("TopicSettingsTableCell"); }

    bool operator==(const TopicSettingsTableCellModel&) const = default;
};

inline size_t qHash(const TopicSettingsTableCellModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, model.type);
    seed = combine(seed, model.isEnabled.has_value());
    seed = combine(seed, model.isEnabled.value_or(false));
    seed = combine(seed, model.isFirst);
    seed = combine(seed, model.isLast);
    return seed;
}

} // namespace vimble
