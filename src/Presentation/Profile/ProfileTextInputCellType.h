#pragma once

#include "Presentation/Profile/ValidationError.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace vimble {

/// The kinds of text rows of the profile, each with its rules. There is one: the nickname.
enum class ProfileTextInputCellType { name };

namespace ProfileTextInputCellTypeCases {
constexpr std::array<ProfileTextInputCellType, 1> allCases { ProfileTextInputCellType::name };
} // namespace ProfileTextInputCellTypeCases

/// The half-open range of character counts a text of the row may have: 3 to 30.
struct TextLengthRange {
    int lowerBound = 0;
    int upperBound = 0;

    bool contains(int count) const { return count >= lowerBound && count < upperBound; }
    bool operator==(const TextLengthRange&) const = default;
};

/// The help text under the row, read from the string table each time.
QString description(ProfileTextInputCellType type);
TextLengthRange lengthRange(ProfileTextInputCellType type);
/// The expression a whole text of the row must match.
QString regEx(ProfileTextInputCellType type);
/// Whether the whole of `text`, from its first to its last character, matches `regEx`.
bool isValidText(ProfileTextInputCellType type, const QString& text);
/// The text itself when its character count (none counts 0) lies in `lengthRange`, else
/// `tooShort`: the expression already stops texts that are too long.
std::variant<QString, ValidationError> isLengthValid(ProfileTextInputCellType type,
                                                     const std::optional<QString>& text);

inline size_t qHash(ProfileTextInputCellType type, size_t seed = 0)
{
    return ::qHash(static_cast<int>(type), seed);
}

} // namespace vimble
