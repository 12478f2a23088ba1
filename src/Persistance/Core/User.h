#pragma once

#include "Persistance/Core/FetchRequest.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vimble {

/// A stored user: the account holder or an author. A value snapshot, safe on any thread.
struct User {
    struct Predicate {
        enum class Kind { all, id };
        Kind kind = Kind::all;
        qint64 value = 0;

        static Predicate all() { return {}; }
        /// "id = %@"
        static Predicate id(qint64 id) { return { Kind::id, id }; }
        bool operator==(const Predicate&) const = default;
    };
    enum class SortKey { id };

    static FetchRequest<User> fetchRequest() { return {}; }

    qint64 id = 0;
    std::optional<QString> avatar;
    qint64 avatarId = 0;
    std::optional<QDateTime> createdAt;
    /// Never kept in the store: with the uid it would restore the user's session.
    std::optional<QString> deviceId;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    qint64 role = 0;
    std::optional<QString> secondPhone;
    std::optional<QString> uid;
    std::optional<QDateTime> updatedAt;

    bool operator==(const User&) const = default;
};

} // namespace vimble
