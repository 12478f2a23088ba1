/*
 * Holds one decoded page of replies: its fetch time, the reply list and an optional author list.
 * decode fills them, and == compares them member by member.
 */
#pragma once

#include "Persistance/Models/APIReply.h"
#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

/// One page of replies.
struct APIReplies {
    static constexpr const char* recordName = "APIReplies";

    QDateTime fetchTime;
    QList<APIReply> replies;
    std::optional<QList<APIUser>> authors;

    static APIReplies decode(KeyedDecoder& container);
    bool operator==(const APIReplies&) const = default;
};

} // namespace vimble
