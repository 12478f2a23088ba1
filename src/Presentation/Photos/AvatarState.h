#pragma once

#include <QHashFunctions>

namespace vimble {

/// Where a picked photo's upload stands.
enum class AvatarState {
    /// No upload has started.
    empty,
    /// The photo is being compressed and uploaded.
    loading,
    /// Uploaded; the file id is known.
    success,
};

inline size_t qHash(AvatarState state, size_t seed = 0)
{
    return ::qHash(static_cast<int>(state), seed);
}

} // namespace vimble
