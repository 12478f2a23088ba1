#pragma once

#include "Presentation/Profile/ProfileITextInputTableCellModel.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellModel.h"

#include <variant>

namespace vimble {

/// A row of the profile's table as its data source knows it: the row's whole model, so a row
/// whose model changed in any field is another row.
using ProfileTableItem = std::variant<ProfileITextInputTableCellModel, ProfileTopicNotificationTableCellModel>;

inline size_t qHash(const ProfileTableItem& item, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.index());
    return std::visit([&](const auto& model) { return combine(seed, qHash(model)); }, item);
}

} // namespace vimble
