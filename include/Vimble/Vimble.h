#pragma once

// Public entry point of the Vimble chat library.

#define VIMBLE_VERSION_MAJOR 0
#define VIMBLE_VERSION_MINOR 1
#define VIMBLE_VERSION_PATCH 0

#if defined(VIMBLE_LIBRARY)
#  define VIMBLE_EXPORT __attribute__((visibility("default")))
#else
#  define VIMBLE_EXPORT
#endif

namespace vimble {

/// The library's version, "major.minor.patch".
VIMBLE_EXPORT const char* version();

} // namespace vimble
