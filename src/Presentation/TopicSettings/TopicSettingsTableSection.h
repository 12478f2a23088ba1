#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace vimble {

/// The sections of the topic settings table; the raw value is the section's index, since the
/// table always holds all three in this order.
enum class TopicSettingsTableSection { topicEdit = 0, settings = 1, report = 2 };

namespace TopicSettingsTableSectionCases {
constexpr std::array<TopicSettingsTableSection, 3> allCases { TopicSettingsTableSection::topicEdit,
                                                             TopicSettingsTableSection::settings,
                                                             TopicSettingsTableSection::report };
} // namespace TopicSettingsTableSectionCases

inline int rawValue(TopicSettingsTableSection section)
{
    return static_cast<int>(section);
}

inline std::optional<TopicSettingsTableSection> topicSettingsTableSectionFromRawValue(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<TopicSettingsTableSection>(raw);
}

/// The header text; only the settings section has one.
std::optional<QString> title(TopicSettingsTableSection section);

inline size_t qHash(TopicSettingsTableSection section, size_t seed = 0)
{
    return ::qHash(rawValue(section), seed);
}

} // namespace vimble
