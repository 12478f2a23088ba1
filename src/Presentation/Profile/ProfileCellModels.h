#pragma once

#include "Presentation/Profile/ProfileITextInputTableCellModel.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellModel.h"

#include <QList>

namespace vimble {

/// The rows of the profile's table, in display order.
struct ProfileCellModels {
    /// The nickname row.
    QList<ProfileITextInputTableCellModel> textInputCells;
    /// One row per joined topic.
    QList<ProfileTopicNotificationTableCellModel> topicNotificationsCells;

    bool operator==(const ProfileCellModels&) const = default;
};

inline size_t qHash(const ProfileCellModels& models, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    for (const auto& row : models.textInputCells)
        seed = combine(seed, qHash(row));
    for (const auto& row : models.topicNotificationsCells)
        seed = combine(seed, qHash(row));
    return seed;
}

} // namespace vimble
