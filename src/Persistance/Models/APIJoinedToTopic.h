#pragma once

#include <QtGlobal>

#include <optional>

namespace vimble {

class KeyedDecoder;

/// The answer of joining or leaving a topic.
struct APIJoinedToTopic {
    static constexpr const char* recordName = "APIJoinedToTopic";

    std::optional<qint64> membersCount;
    bool success = false;

    static APIJoinedToTopic decode(KeyedDecoder& container);
    bool operator==(const APIJoinedToTopic&) const = default;
};

} // namespace vimble
