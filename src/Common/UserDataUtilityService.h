#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace vimble {

/// What an avatar without a photo is drawn from: a colour that is always the same for an id, and
/// the initials of a name.
class UserDataUtilityService {
public:
    UserDataUtilityService() = delete;

    /// The palette entry at the id's remainder by the palette's size. The remainder keeps the id's
    /// sign, so a negative id has no colour unless it is a multiple of the size.
    static std::optional<QColor> getAvatarColor(qint64 id);

    /// The first characters of the first two words, in upper case. Words are runs of letters of
    /// any script; everything else (spaces, hyphens, digits, emoji) separates them.
    static QString getFirstLetters(const QString& name);
};

} // namespace vimble
