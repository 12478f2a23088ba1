#pragma once

#include <QHashFunctions>
#include <QString>

namespace vimble {

/// Why the nickname row shows an error.
enum class ValidationError {
    /// Fewer characters than the nickname needs.
    tooShort,
    /// The service refused the nickname because another user has it.
    alreadyTaken,
};

/// The text the row shows for the error, read from the string table each time.
QString localizedText(ValidationError error);

inline size_t qHash(ValidationError error, size_t seed = 0)
{
    return ::qHash(static_cast<int>(error), seed);
}

} // namespace vimble
