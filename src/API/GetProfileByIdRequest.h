#pragma once

#include <QJsonObject>

namespace vimble {

/// Names the user whose profile is read; the id travels in the path only.
struct GetProfileByIdRequest {
    qint64 userId = 0;

    QJsonObject toJson() const { return { { QStringLiteral("userId"), userId } }; }

    bool operator==(const GetProfileByIdRequest&) const = default;
};

} // namespace vimble
