#include "Network/SessionUnlock.h"

#include "Network/KeychainUnlocking.h"
#include "Network/TokenStoring.h"
#include "Network/UserDeviceStoring.h"

namespace vimble {

SessionUnlock::SessionUnlock(TokenStoring& tokens, UserDeviceStoring& identity, KeychainUnlocking& keychain)
    : tokens_(tokens)
    , identity_(identity)
    , keychain_(keychain)
{
}

bool SessionUnlock::isLocked() const
{
    return tokens_.load(Token::access).isUnreadable();
}

bool SessionUnlock::needsUnlock() const
{
    // Items read before are answered from memory; the others are asked of the keychain, which
    // tells a locked one without prompting. A renewal needs the refresh token or the identity,
    // which a running session may not have read yet.
    return keychain_.holdsKept() || isLocked() || tokens_.load(Token::refresh).isUnreadable()
        || identity_.load(UserDeviceData::uid).isUnreadable() || identity_.load(UserDeviceData::deviceId).isUnreadable();
}

void SessionUnlock::whenReadable(std::function<void()> go, std::function<void()> stays)
{
    if (!needsUnlock()) {
        go();
        return;
    }
    ask(go, [this, go, stays] {
        if (!isLocked())
            go();
        else if (stays)
            stays();
    });
}

void SessionUnlock::ask(std::function<void()> go, std::function<void()> stays)
{
    if (*asking_)
        return;
    *asking_ = true;
    keychain_.unlock([asking = std::weak_ptr<bool>(asking_), go = std::move(go), stays = std::move(stays)](bool readable) {
        auto alive = asking.lock();
        if (!alive)
            return;
        *alive = false;
        if (readable)
            go();
        else if (stays)
            stays();
    });
}

} // namespace vimble
