#pragma once

#include "Presentation/TopicSettings/TopicEditTableCellModel.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellModel.h"

#include <variant>

namespace vimble {

/// A row of the topic settings table as its data source knows it: the kind of row and its whole
/// model, so a row whose model changed in any field is another row.
struct TopicSettingsTableItem {
    enum class Kind { topicEdit, settings, report };

    static TopicSettingsTableItem topicEdit(TopicEditTableCellModel model) { return { Kind::topicEdit, std::move(model) }; }
    static TopicSettingsTableItem settings(TopicSettingsTableCellModel model) { return { Kind::settings, model }; }
    static TopicSettingsTableItem report(TopicSettingsTableCellModel model) { return { Kind::report, model }; }

    Kind kind = Kind::topicEdit;
    std::variant<TopicEditTableCellModel, TopicSettingsTableCellModel> model;

    bool operator==(const TopicSettingsTableItem&) const = default;
};

inline size_t qHash(const TopicSettingsTableItem& item, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(item.kind));
    if (const auto* edit = std::get_if<TopicEditTableCellModel>(&item.model))
        return combine(seed, qHash(*edit));
    return combine(seed, qHash(std::get<TopicSettingsTableCellModel>(item.model)));
}

} // namespace vimble
