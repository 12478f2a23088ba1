#pragma once

#include <QJsonObject>

namespace vimble {

/// A call on topic `id` that carries nothing else: leave, read, mute, unmute.
struct DefaultTopicRequest {
    qint64 id = 0;

    QJsonObject toJson() const { return { { QStringLiteral("id"), id } }; }
};

} // namespace vimble
