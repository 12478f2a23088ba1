/*
 * Holds one decoded page of messages: its fetch time, the message list, and optional author and
 * update lists. decode fills all four, and the defaulted == compares them.
 */
#pragma once

#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

/// One page of messages.
struct APIMessages {
    static constexpr const char* recordName = "APIMessages";

    QDateTime fetchTime;
    QList<APIMessage> messages;
    std::optional<QList<APIUser>> authors;
    std::optional<QList<APIMessage>> updates;

    static APIMessages decode(KeyedDecoder& container);
    bool operator==(const APIMessages&) const = default;
};

} // namespace vimble
