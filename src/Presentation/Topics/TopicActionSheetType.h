#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>

namespace vimble {

/// The actions of a topic's sheet, in the order the sheet lists them.
enum class TopicActionSheetType { subscribe, unsubscribe, mute, unmute, share, report, cancel };

namespace TopicActionSheetTypeCases {
constexpr std::array<TopicActionSheetType, 7> allCases {
    TopicActionSheetType::subscribe, TopicActionSheetType::unsubscribe, TopicActionSheetType::mute,
    TopicActionSheetType::unmute,    TopicActionSheetType::share,       TopicActionSheetType::report,
    TopicActionSheetType::cancel,
};
} // namespace TopicActionSheetTypeCases

/// The action's text, read from the string table each time.
QString title(TopicActionSheetType type);

inline size_t qHash(TopicActionSheetType type, size_t seed = 0)
{
    return ::qHash(static_cast<int>(type), seed);
}

} // namespace vimble
