#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vimble {

/// Body of a profile update, and the filter of a users search. `uid` is the user's nickname.
struct UpdateProfileRequest {
    QString uid;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> secondPhone;
    std::optional<qint64> age;
    std::optional<qint64> gender;
    std::optional<qint64> avatarId;

    /// "uid" always; every other member only when set.
    QJsonObject toJson() const;

    bool operator==(const UpdateProfileRequest&) const = default;
};

} // namespace vimble
