#pragma once

#include <QString>

#include <optional>

namespace vimble {

/// The filter a filtered-messages request names.
enum class RequestMessageFilterType { likes, replies, own };

inline QString rawValue(RequestMessageFilterType filter)
{
    switch (filter) {
    case RequestMessageFilterType::likes:
        return QStringLiteral("likes");
    case RequestMessageFilterType::replies:
        return QStringLiteral("replies");
    case RequestMessageFilterType::own:
        return QStringLiteral("own");
    }
    return {};
}

/// Exactly "likes", "replies" or "own"; none for any other text.
inline std::optional<RequestMessageFilterType> requestMessageFilterTypeFromRawValue(const QString& raw)
{
    for (auto filter : { RequestMessageFilterType::likes, RequestMessageFilterType::replies, RequestMessageFilterType::own }) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return std::nullopt;
}

} // namespace vimble
