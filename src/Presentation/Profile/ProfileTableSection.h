#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace vimble {

/// The sections of the profile's table, in display order; the raw value is the section's index.
enum class ProfileTableSection { textInput = 0, notifications = 1 };

namespace ProfileTableSectionCases {
constexpr std::array<ProfileTableSection, 2> allCases { ProfileTableSection::textInput,
                                                       ProfileTableSection::notifications };
} // namespace ProfileTableSectionCases

inline int rawValue(ProfileTableSection section)
{
    return static_cast<int>(section);
}

inline std::optional<ProfileTableSection> profileTableSectionFromRawValue(int raw)
{
    if (raw < 0 || raw > 1)
        return std::nullopt;
    return static_cast<ProfileTableSection>(raw);
}

/// The header text, read from the string table each time; only the notifications have one.
std::optional<QString> title(ProfileTableSection section);

inline size_t qHash(ProfileTableSection section, size_t seed = 0)
{
    return ::qHash(rawValue(section), seed);
}

} // namespace vimble
