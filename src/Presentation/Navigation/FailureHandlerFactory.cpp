/*
 * Builds a screen's API failure handler from the session service and the stores held here.
 */
#include "Presentation/Navigation/FailureHandlerFactory.h"

#include "Network/APIFailureHandler.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"

namespace vimble {

std::shared_ptr<APIFailureHandable> FailureHandlerFactory::make(std::weak_ptr<FailureHandlerViewInput> view,
                                                                std::shared_ptr<CustomErrorViewAction> viewAction) const
{
    // Each empty store is swapped for its shared instance on every make call, so a factory left
    // empty uses whatever the shared stores are at that time.
    return std::make_shared<APIFailureHandler>(std::move(view), std::move(viewAction), authAPIService,
                                               tokens ? *tokens : TokenStorage::shared(),
                                               identity ? *identity : UserDeviceStorage::shared(),
                                               renewal ? *renewal : SessionRenewal::shared());
}

} // namespace vimble
