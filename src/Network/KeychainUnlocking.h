#pragma once

#include <functional>

namespace vimble {

/// How a screen gets the session's keychain items back when the keyring keeps them locked away:
/// one unlock request, answered on the main thread, never blocking it while the person decides.
class KeychainUnlocking {
public:
    virtual ~KeychainUnlocking() = default;

    /// Asks the person once to unlock the keyring; `done` hears whether the items can be read now.
    /// Requests while one is open share its answer instead of asking again. Where nothing is
    /// locked, `done` runs on a later turn without asking anything.
    virtual void unlock(std::function<void(bool readable)> done) = 0;
};

} // namespace vimble
