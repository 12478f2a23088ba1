#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace vimble {

/// The two topic lists; the raw value is the index of the list's segment.
enum class TopicType { all = 0, subscribed = 1 };

namespace TopicTypeCases {
constexpr std::array<TopicType, 2> allCases { TopicType::all, TopicType::subscribed };
} // namespace TopicTypeCases

inline int rawValue(TopicType type)
{
    return static_cast<int>(type);
}

inline std::optional<TopicType> topicTypeFromRawValue(int raw)
{
    if (raw == 0 || raw == 1)
        return static_cast<TopicType>(raw);
    return std::nullopt;
}

/// The segment's title, read from the string table each time.
QString title(TopicType type);

inline size_t qHash(TopicType type, size_t seed = 0)
{
    return ::qHash(rawValue(type), seed);
}

} // namespace vimble
