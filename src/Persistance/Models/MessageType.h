#pragma once

#include <QString>

namespace vimble {

/// The kind of content a request body declares.
enum class MessageType { text };

inline QString requestString(MessageType type)
{
    switch (type) {
    case MessageType::text:
        return QStringLiteral("text");
    }
    return {};
}

} // namespace vimble
