#pragma once

#include "Network/APIFailureHandable.h"

#include <memory>

namespace vimble {

class AuthAPIProvider;
class FailureHandlerViewInput;
class SessionRenewal;
class TokenStoring;
class UserDeviceStoring;

/// The failure handler a screen passes with one request. It stops the screen's spinner, then
/// either has the view action show the failure or, for a 401, renews the session and sends the
/// failed call once more. At most one renewal serves a failed call: a call that is still 401
/// afterwards, or a renewal that is itself refused, reaches the view action. Build it with
/// `std::make_shared`; it keeps itself alive while it waits for a renewal.
class APIFailureHandler final : public APIFailureHandable, public std::enable_shared_from_this<APIFailureHandler> {
public:
    /// With the shared stores; without a session service, a new one over the users provider and
    /// the background storage.
    APIFailureHandler(std::weak_ptr<FailureHandlerViewInput> viewInput, std::shared_ptr<CustomErrorViewAction> viewAction,
                      std::shared_ptr<AuthAPIProvider> authAPIService = nullptr);
    APIFailureHandler(std::weak_ptr<FailureHandlerViewInput> viewInput, std::shared_ptr<CustomErrorViewAction> viewAction,
                      std::shared_ptr<AuthAPIProvider> authAPIService, TokenStoring& tokens,
                      UserDeviceStoring& identity, SessionRenewal& renewal);

    std::shared_ptr<CustomErrorViewAction> viewAction() const override { return viewAction_; }
    void setViewAction(std::shared_ptr<CustomErrorViewAction> viewAction) { viewAction_ = std::move(viewAction); }
    const std::shared_ptr<AuthAPIProvider>& authAPIService() const { return authAPIService_; }

    void handleError(const NetworkError& error, RetryHandler retryHandler, HandleCompletion handleCompletion) override;

private:
    void show(const NetworkError& error, HandleCompletion handleCompletion);

    std::weak_ptr<FailureHandlerViewInput> viewInput_;
    std::shared_ptr<CustomErrorViewAction> viewAction_;
    std::shared_ptr<AuthAPIProvider> authAPIService_;
    TokenStoring& tokens_;
    UserDeviceStoring& identity_;
    SessionRenewal& renewal_;
};

} // namespace vimble
