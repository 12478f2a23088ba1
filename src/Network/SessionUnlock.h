#pragma once

#include <functional>
#include <memory>

namespace vimble {

class KeychainUnlocking;
class TokenStoring;
class UserDeviceStoring;

/// A person's opening, pull or refresh while the keyring keeps part of the session locked away, or
/// has yet to take renewed parts of it: the keyring is asked to unlock first, once, and the
/// refresh goes when it answers. Main thread only.
class SessionUnlock {
public:
    SessionUnlock(TokenStoring& tokens, UserDeviceStoring& identity, KeychainUnlocking& keychain);

    /// Whether the session's access token is locked away now, so that no call can carry it.
    bool isLocked() const;
    /// Whether any item of the session (the tokens, the user id, the device id) is locked away
    /// now, or a renewed one waits in memory for the keyring: what the keyring is asked to open
    /// for. A session read whole before the keyring locked goes on meanwhile.
    bool needsUnlock() const;
    /// Runs `go` at once when nothing needs the keyring opened; otherwise asks first, and runs
    /// `go` once it opens, or when it stays locked but the session can go on from memory, and
    /// `stays` otherwise.
    void whenReadable(std::function<void()> go, std::function<void()> stays = {});
    /// Asks the keyring, and runs `go` once it opens or `stays` when it does not. A request while
    /// the keyring is asked is dropped: the answer under way serves it. Neither callback runs once
    /// this object is gone.
    void ask(std::function<void()> go, std::function<void()> stays = {});

private:
    TokenStoring& tokens_;
    UserDeviceStoring& identity_;
    KeychainUnlocking& keychain_;
    std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
};

} // namespace vimble
