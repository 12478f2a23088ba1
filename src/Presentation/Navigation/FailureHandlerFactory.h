#pragma once

#include <memory>

namespace vimble {

class APIFailureHandable;
class AuthAPIProvider;
class CustomErrorViewAction;
class FailureHandlerViewInput;
class SessionRenewal;
class TokenStoring;
class UserDeviceStoring;

/// Makes the failure handler a screen core passes with each request: over the core's session
/// service and the session's stores, the shared ones where left empty.
struct FailureHandlerFactory {
    std::shared_ptr<AuthAPIProvider> authAPIService;
    TokenStoring* tokens = nullptr;
    UserDeviceStoring* identity = nullptr;
    SessionRenewal* renewal = nullptr;

    std::shared_ptr<APIFailureHandable> make(std::weak_ptr<FailureHandlerViewInput> view,
                                             std::shared_ptr<CustomErrorViewAction> viewAction) const;
};

} // namespace vimble
