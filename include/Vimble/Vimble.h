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

/// The library as a host application sees it. The host passes nothing: the library registers the
/// device on its own and talks to the service it was built for. Call it on the thread of the
/// host's QApplication, once that exists. The host may quit at any moment, also with the library
/// open: the library closes its windows and ends its work when the application is about to quit.
class VIMBLE_EXPORT Vimble {
public:
    /// The one entry object; made on first use, which also opens the local store's manager and
    /// keeps this device's identifier in the keychain when none is kept yet.
    static Vimble& shared();

    /// Does what the first use of `shared()` does; every entry object acts on the shared one's
    /// state, so the host never needs one of its own.
    Vimble();

    /// Opens the library's screens in a window over the host's top window or screen.
    void show();
    /// Closes whatever `show()` opened that is still open; otherwise does nothing.
    void dismiss();
};

} // namespace vimble
