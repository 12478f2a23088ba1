#pragma once

#include <QJsonObject>

namespace vimble {

/// Liking or unliking message `itemId`.
struct LikeUnlikeMessageRequest {
    qint64 itemId = 0;

    QJsonObject toJson() const { return { { QStringLiteral("itemId"), itemId } }; }
};

} // namespace vimble
