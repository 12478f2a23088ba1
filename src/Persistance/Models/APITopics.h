#pragma once

#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

/// One page of topics.
struct APITopics {
    static constexpr const char* recordName = "APITopics";

    QDateTime fetchTime;
    /// The page's topics, sent under "chats".
    std::optional<QList<APITopic>> chats;
    std::optional<QList<APIUser>> authors;
    std::optional<QList<APITopic>> updates;

    static APITopics decode(KeyedDecoder& container);
    bool operator==(const APITopics&) const = default;
};

} // namespace vimble
