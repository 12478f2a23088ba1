/*
 * Fills each empty slot of the environment with the library's shared service and leaves any slot a
 * caller or test already set as it was.
 */
#include "Presentation/Messages/MessageScreenEnvironment.h"

#include "Network/APIFailureHandler.h"
#include "Network/KeyChain.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/Pasteboard.h"
#include "Platform/Ui/SoundPlayer.h"

namespace vimble {

void MessageScreenEnvironment::fillDefaults()
{
    // Each slot is checked on its own, so a caller may replace any subset; a second call changes
    // nothing, since every slot is then set.
    if (!scheduler)
        scheduler = &Scheduler::main();
    if (!makeFailureHandler) {
        // The factory's parameters arrive by value and are moved into the handler.
        makeFailureHandler = [](std::weak_ptr<FailureHandlerViewInput> view, std::shared_ptr<CustomErrorViewAction> action) {
            return std::make_shared<APIFailureHandler>(std::move(view), std::move(action));
        };
    }
    if (!copyToPasteboard)
        copyToPasteboard = [](const QString& text) { Pasteboard::general().setString(text); };
    if (!tokens)
        tokens = &TokenStorage::shared();
    if (!keychain)
        keychain = &KeyChain::shared();
    if (!identity)
        identity = &UserDeviceStorage::shared();
    if (!playSentSound)
        playSentSound = [] { SoundPlayer::shared().playSystemSound(SoundPlayer::sentMessageSound); };
}

} // namespace vimble
