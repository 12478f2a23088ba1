#pragma once

#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

/// The topics of a list changed since a time.
struct APIUpdatedTopics {
    static constexpr const char* recordName = "APIUpdatedTopics";

    QDateTime fetchTime;
    QList<APITopic> updates;
    std::optional<QList<APIUser>> authors;

    static APIUpdatedTopics decode(KeyedDecoder& container);
    bool operator==(const APIUpdatedTopics&) const = default;
};

} // namespace vimble
