#pragma once

#include <functional>
#include <memory>

namespace vimble {

class KeychainUnlocking;
class TokenStoring;

/// A person's refresh while the keyring keeps the session locked away: the keyring is asked to
/// unlock first, once, and the refresh goes when it opens. Main thread only.
class SessionUnlock {
public:
    SessionUnlock(TokenStoring& tokens, KeychainUnlocking& keychain);

    /// Whether the session's access token is locked away now.
    bool isLocked() const;
    /// Runs `go` at once when the session can be read; otherwise as `ask`.
    void whenReadable(std::function<void()> go, std::function<void()> stays = {});
    /// Asks the keyring, and runs `go` once it opens or `stays` when it does not. A request while
    /// the keyring is asked is dropped: the answer under way serves it. Neither callback runs once
    /// this object is gone.
    void ask(std::function<void()> go, std::function<void()> stays = {});

private:
    TokenStoring& tokens_;
    KeychainUnlocking& keychain_;
    std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
};

} // namespace vimble
