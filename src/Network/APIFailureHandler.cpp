/*
 * Sends one request's failure either to the view action or, for a 401 that can still be retried,
 * into a session renewal that `SessionRenewal` shares between handlers. A renewal that is already
 * running is joined. Otherwise a refresh starts when a refresh token can be read, or a restore
 * starts from the stored user id and device id. A renewed session resends the failed call. A
 * failed renewal comes back through `handleError` with no retry handler, so its error is shown.
 * The screen's completion is wrapped so that it runs at most once, whichever path fires it.
 */
#include "Network/APIFailureHandler.h"

#include "Common/NetworkError.h"
#include "Network/AuthAPIService.h"
#include "Network/CustomErrorViewAction.h"
#include "Network/FailureHandlerViewInput.h"
#include "Network/SessionRenewal.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Resources/Localizations.h"

namespace vimble {

APIFailureHandler::APIFailureHandler(std::weak_ptr<FailureHandlerViewInput> viewInput,
                                     std::shared_ptr<CustomErrorViewAction> viewAction,
                                     std::shared_ptr<AuthAPIProvider> authAPIService)
    : APIFailureHandler(std::move(viewInput), std::move(viewAction), std::move(authAPIService), TokenStorage::shared(),
                        UserDeviceStorage::shared(), SessionRenewal::shared())
{
}

// The stores and the renewal are held by reference, so they must outlive the handler. Without a
// service, `AuthAPIService::makeDefault` supplies one.
APIFailureHandler::APIFailureHandler(std::weak_ptr<FailureHandlerViewInput> viewInput,
                                     std::shared_ptr<CustomErrorViewAction> viewAction,
                                     std::shared_ptr<AuthAPIProvider> authAPIService, TokenStoring& tokens,
                                     UserDeviceStoring& identity, SessionRenewal& renewal)
    : viewInput_(std::move(viewInput))
    , viewAction_(std::move(viewAction))
    , authAPIService_(authAPIService ? std::move(authAPIService) : AuthAPIService::makeDefault())
    , tokens_(tokens)
    , identity_(identity)
    , renewal_(renewal)
{
}

void APIFailureHandler::handleError(const NetworkError& error, RetryHandler retryHandler,
                                    HandleCompletion handleCompletion)
{
    // The view is held weakly, so a screen that has already closed is skipped. The spinner stops
    // on every path, including those that then wait on a renewal.
    if (auto view = viewInput_.lock())
        view->stopSpinner();
    // An empty retry handler is what ends the loop: a failed renewal re-enters here without one,
    // so even its 401 goes straight to `show`.
    if (error.kind() != NetworkError::Kind::unauthorized || !retryHandler) {
        show(error, std::move(handleCompletion));
        return;
    }

    // The screen's completion runs once: at once for a refresh, or with a failure shown later.
    auto pending = std::make_shared<HandleCompletion>(std::move(handleCompletion));
    HandleCompletion completeOnce = [pending] {
        // The shared slot is cleared before the call. A later call, such as a failure after the
        // refresh path already completed, finds it empty and does nothing.
        if (auto completion = std::exchange(*pending, nullptr))
            completion();
    };
    // Capturing `shared_from_this` keeps the handler alive until the renewal reports. This needs
    // the handler to be owned by a `shared_ptr`; otherwise `std::bad_weak_ptr` is thrown.
    SessionRenewal::Waiter waiter = [self = shared_from_this(), retryHandler, completeOnce](const SessionRenewal::Outcome& outcome) {
        switch (outcome.status) {
        case SessionRenewal::Outcome::Status::renewed:
            retryHandler();
            break;
        case SessionRenewal::Outcome::Status::failed:
            // Shown, never sent again: a renewal refused with 401 must not start another.
            self->handleError(*outcome.error, {}, completeOnce);
            break;
        // An ended renewal neither resends nor shows anything. After a restore, the screen's
        // completion is then never run from here.
        case SessionRenewal::Outcome::Status::ended:
            break;
        }
    };

    // Joining follows the same rules as starting. Behind a refresh, the completion runs at once.
    // Behind a restore, it waits and runs only if the restore's failure is shown.
    if (const auto running = renewal_.running()) {
        renewal_.wait(std::move(waiter));
        if (*running == SessionRenewal::Kind::refresh)
            completeOnce();
        return;
    }
    const KeychainRead<TokenModel> refresh = tokens_.load(Token::refresh);
    if (refresh) {
        renewal_.start(SessionRenewal::Kind::refresh, std::move(waiter),
                       [service = authAPIService_, token = refresh->value](auto sink, auto renewed) {
                           service->refreshToken(RefreshTokenRequest { token }, std::move(sink),
                                                 [renewed](const APITokens&) { renewed(); });
                       });
        // The screen is released without waiting for the refresh; a later failure finds
        // `completeOnce` already spent.
        completeOnce();
        return;
    }
    // The identity is read only when no refresh token could be read.
    const auto uid = identity_.load(UserDeviceData::uid);
    const auto deviceId = identity_.load(UserDeviceData::deviceId);
    // A session locked away in the keyring has not ended: the screen says the keyring is locked.
    // A refresh token that cannot be read is no reason to restore over it.
    if (refresh.isUnreadable() || uid.isUnreadable() || deviceId.isUnreadable()) {
        show(NetworkError::keychainLocked(), completeOnce);
        return;
    }
    // No session to renew: the screen hears of the 401 like of any other failure.
    if (!uid || !deviceId) {
        show(error, completeOnce);
        return;
    }
    // During a restore, the screen's completion is held. It runs only through the failed branch of
    // the waiter.
    renewal_.start(SessionRenewal::Kind::restore, std::move(waiter),
                   [service = authAPIService_, request = RestoreRequest { uid->value, deviceId->value }](auto sink,
                                                                                                      auto renewed) {
                       service->restore(request, std::move(sink), [renewed](const APIAccountHolder&) { renewed(); }, {});
                   });
}

// Only `notConnected` gets a message of its own. For example, a 401 with no session arrives here
// with no message, and the view action picks its own text.
void APIFailureHandler::show(const NetworkError& error, HandleCompletion handleCompletion)
{
    std::optional<QString> message;
    if (error.kind() == NetworkError::Kind::notConnected)
        message = localizedString(Localizations::General::vimbleErrorNoNetwork);
    viewAction_->execute(std::nullopt, message, error, std::move(handleCompletion));
}

} // namespace vimble
