#pragma once

#include <functional>

namespace vimble {

/// How a screen gets the session's keychain items back when the keyring keeps them locked away, or
/// has the keyring take the ones it refused: one unlock request, answered on the main thread,
/// never blocking it while the person decides.
class KeychainUnlocking {
public:
    virtual ~KeychainUnlocking() = default;

    /// Asks the person once to unlock the keyring; `done` hears whether the items can be read now.
    /// Requests while one is open share its answer instead of asking again. Where nothing is
    /// locked, `done` runs on a later turn without asking anything.
    virtual void unlock(std::function<void(bool readable)> done) = 0;
    /// Whether session values the keyring refused wait in memory for it to take them, which an
    /// unlock answered readable does.
    virtual bool holdsKept() const { return false; }
};

} // namespace vimble
