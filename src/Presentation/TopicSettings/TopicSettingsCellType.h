#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QIcon>
#include <QString>

#include <array>
#include <optional>

namespace vimble {

/// The rows of the settings and report sections.
enum class TopicSettingsCellType { notifications, share, report };

namespace TopicSettingsCellTypeCases {
constexpr std::array<TopicSettingsCellType, 3> allCases { TopicSettingsCellType::notifications,
                                                         TopicSettingsCellType::share,
                                                         TopicSettingsCellType::report };
} // namespace TopicSettingsCellTypeCases

/// The row's icon from the bundle; an empty icon only when the bundle lacks it.
QIcon image(TopicSettingsCellType type);
/// The row's title, read from the string table each time.
QString title(TopicSettingsCellType type);
/// Black, but the report row in the library's red; none when that colour is missing.
std::optional<QColor> textColor(TopicSettingsCellType type);

inline size_t qHash(TopicSettingsCellType type, size_t seed = 0)
{
    return ::qHash(static_cast<int>(type), seed);
}

} // namespace vimble
