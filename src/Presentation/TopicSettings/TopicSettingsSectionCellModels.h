#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/TopicSettings/TopicEditTableCellModel.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellModel.h"

#include <QList>

#include <optional>

namespace vimble {

/// The rows of the three sections of the topic settings. The core changes them in place and then
/// asks the view to apply them; only the title row is observed, for edit mode. Two sets compare
/// by their rows. Main thread only.
class TopicSettingsSectionCellModels {
public:
    explicit TopicSettingsSectionCellModels(TopicEditTableCellModel topicEditCell = {},
                                            QList<TopicSettingsTableCellModel> topicSettingsCells = {},
                                            std::optional<TopicSettingsTableCellModel> topicReportCell = std::nullopt)
        : topicEditCell(std::move(topicEditCell))
        , topicSettingsCells(std::move(topicSettingsCells))
        , topicReportCell(std::move(topicReportCell))
    {
    }

    Published<TopicEditTableCellModel> topicEditCell;
    QList<TopicSettingsTableCellModel> topicSettingsCells;
    /// None once the account holder has reported the topic.
    std::optional<TopicSettingsTableCellModel> topicReportCell;

    bool operator==(const TopicSettingsSectionCellModels& other) const
    {
        return topicEditCell.value() == other.topicEditCell.value() && topicSettingsCells == other.topicSettingsCells
            && topicReportCell == other.topicReportCell;
    }
};

inline size_t qHash(const TopicSettingsSectionCellModels& models, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, qHash(models.topicEditCell.value()));
    for (const TopicSettingsTableCellModel& cell : models.topicSettingsCells)
        seed = combine(seed, qHash(cell));
    seed = combine(seed, models.topicReportCell.has_value());
    if (models.topicReportCell)
        seed = combine(seed, qHash(*models.topicReportCell));
    return seed;
}

} // namespace vimble
