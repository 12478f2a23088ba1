#include "Network/SessionUnlock.h"

#include "Network/KeychainUnlocking.h"
#include "Network/TokenStoring.h"

namespace vimble {

SessionUnlock::SessionUnlock(TokenStoring& tokens, KeychainUnlocking& keychain)
    : tokens_(tokens)
    , keychain_(keychain)
{
}

bool SessionUnlock::isLocked() const
{
    return tokens_.load(Token::access).isUnreadable();
}

void SessionUnlock::whenReadable(std::function<void()> go, std::function<void()> stays)
{
    if (!isLocked()) {
        go();
        return;
    }
    ask(std::move(go), std::move(stays));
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
