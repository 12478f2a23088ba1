#pragma once

#include <QtGlobal>

#include <optional>

namespace vimble {

enum class UserRole { client = 0, moderator = 1, superuser = 2 };

inline qint64 rawValue(UserRole role)
{
    return qint64(role);
}

/// The role of a raw value; none outside the three roles.
inline std::optional<UserRole> userRoleFromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return UserRole(raw);
}

} // namespace vimble
