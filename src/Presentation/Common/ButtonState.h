#pragma once

#include <QHashFunctions>

namespace vimble {

/// The state of a screen's save or create button in the navigation bar.
enum class ButtonState {
    enabled,
    /// Shown, but takes no taps.
    disabled,
    /// Not shown at all.
    hidden,
};

inline size_t qHash(ButtonState state, size_t seed = 0)
{
    return ::qHash(static_cast<int>(state), seed);
}

} // namespace vimble
