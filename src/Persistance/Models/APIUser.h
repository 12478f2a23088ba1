#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vimble {

class KeyedDecoder;

/// The wire record of one user.
struct APIUser {
    static constexpr const char* recordName = "APIUser";

    qint64 id = 0;
    QDateTime updatedAt;
    QDateTime createdAt;
    QString uid;
    std::optional<QString> deviceId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> secondPhone;
    std::optional<QString> avatar;
    std::optional<qint64> avatarId;
    /// The raw value of a `UserRole`, which may be outside the known roles.
    qint64 role = 0;

    static APIUser decode(KeyedDecoder& container);
    /// Dates as milliseconds since 1970; optional members only when set.
    QJsonObject toJson() const;

    bool operator==(const APIUser&) const = default;
};

} // namespace vimble
