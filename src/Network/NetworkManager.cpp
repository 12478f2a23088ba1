/*
 * Sends every library request: each call is counted, refused offline, after stop, or when it needs
 * the session and the access token can't be read, registered once in the requests store, and
 * handed to one of two lazily built HTTP providers. Answers become NetworkResult values that carry
 * the call, so a retry can pass it to send again.
 */
#include "Network/NetworkManager.h"

#include "Common/AppConstants.h"
#include "Network/CustomHeadersPlugin.h"
#include "Network/CustomRequestTimeoutPlugin.h"
#include "Network/CustomTimeZonePlugin.h"
#include "Network/NetworkRequestsStorage.h"
#include "Network/NetworkStatus.h"
#include "Network/TokenStorage.h"
#include "Platform/Dispatch/ApplicationQuit.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Http/HttpProvider.h"

namespace vimble {

NetworkManager::NetworkManager(TokenStoring& tokenProvider, NetworkStatus& networkStatus,
                               NetworkRequestsStorage& storage, Configuration configuration)
    : tokenProvider_(tokenProvider)
    , networkStatus_(networkStatus)
    , storage_(storage)
    , configuration_(std::move(configuration))
    , self_(std::make_shared<NetworkManager*>(this))
{
    networkStatus_.startMonitoring();
}

NetworkManager::NetworkManager(TokenStoring& tokenProvider, NetworkStatus& networkStatus,
                               NetworkRequestsStorage& storage)
    : NetworkManager(tokenProvider, networkStatus, storage, Configuration())
{
}

NetworkManager::~NetworkManager() = default;

NetworkManager& NetworkManager::shared()
{
    // Never destroyed; its network objects go when the application quits, not after it.
    static NetworkManager* manager = [] {
        auto* made = new NetworkManager(TokenStorage::shared(), NetworkStatus::shared(), NetworkRequestsStorage::shared());
        // Registered once with the application's quit, at the services stage.
        ApplicationQuit::shared().add(ApplicationQuit::Stage::services, [made] { made->stop(); });
        return made;
    }();
    return *manager;
}

void NetworkManager::stop()
{
    stopped_ = true;
    // Later calls to networkProvider or stubProvider would build them again, but send returns
    // before that once stopped_ is set.
    networkProvider_.reset();
    stubProvider_.reset();
}

QUrl NetworkManager::serviceUrl() const
{
    return configuration_.baseUrl.value_or(AppConstants::ApiConstants::apiUrl());
}

HttpProvider& NetworkManager::networkProvider()
{
    if (!networkProvider_) {
        // Built on the first request that is not stubbed, with the token plugin pinned to
        // serviceUrl(), so only that origin ever receives the access token.
        Clock& clock = configuration_.clock ? *configuration_.clock : Clock::system();
        networkProvider_ = std::make_unique<HttpProvider>(HttpProvider::Options {
            .plugins = { std::make_shared<CustomHeadersPlugin>(tokenProvider_, serviceUrl()),
                         std::make_shared<CustomRequestTimeoutPlugin>(), std::make_shared<CustomTimeZonePlugin>(clock) },
            .transferTimeout = configuration_.requestTimeout,
            .baseUrl = configuration_.baseUrl,
        });
    }
    return *networkProvider_;
}

HttpProvider& NetworkManager::stubProvider()
{
    if (!stubProvider_) {
        // Stubbed targets use a provider with no plugins: no authtoken, cache policy or Timezone
        // header.
        stubProvider_ = std::make_unique<HttpProvider>(HttpProvider::Options {
            .plugins = {},
            .stubbing = HttpProvider::Stubbing::delayed,
            .baseUrl = configuration_.baseUrl,
            .scheduler = configuration_.scheduler,
        });
    }
    return *stubProvider_;
}

std::optional<AnyRequestCancellable> NetworkManager::send(const std::shared_ptr<RetriableRequest>& call,
                                                          Completion completion)
{
    const TargetTypeSettings& target = call->target();
    // Counted before any refusal, so a call refused offline still counts as a send.
    ++call->sendCount_;
    if (stopped_ || !networkStatus_.isConnected()) {
        completion(NetworkResult::failure(NetworkError::notConnected(), call));
        return std::nullopt;
    }
    // A call without the session it needs would only come back 401 and set off a renewal that
    // cannot read the session either; it waits until the keyring opens.
    if (target.carriesSession() && !target.needStub() && tokenProvider_.load(Token::access).isUnreadable()) {
        completion(NetworkResult::failure(NetworkError::keychainLocked(), call));
        return std::nullopt;
    }
    HttpProvider& provider = target.needStub() ? stubProvider() : networkProvider();
    // stored_ keeps a resend from adding the same call twice; the store holds it until something
    // removes it.
    if (!call->stored_) {
        storage_.storeRequest(*call);
        call->stored_ = true;
    }
    HttpCancellable handle = provider.request(target, [call, completion = std::move(completion)](HttpResult answer) {
        // A cancelled request maps to no result, so its completion never runs.
        if (auto result = resultFor(call, answer))
            completion(std::move(*result));
    });
    return AnyRequestCancellable(std::move(handle));
}

std::optional<NetworkResult> NetworkManager::resultFor(const std::shared_ptr<RetriableRequest>& call,
                                                       const HttpResult& answer)
{
    if (const auto* error = std::get_if<HttpError>(&answer)) {
        if (error->kind == HttpError::Kind::cancelled)
            return std::nullopt;
        return NetworkResult::failure(NetworkError::somethingWasWrong(), call);
    }
    const auto& response = std::get<std::shared_ptr<const HttpResponse>>(answer);
    const TargetTypeSettings& target = call->target();
    const int code = response->statusCode;
    // Target-specific codes are checked first, so a target that lists 404 or 401 gets its own
    // localized error instead of noData or unauthorized.
    if (target.customStatusCodes().contains(code))
        return NetworkResult::failure(NetworkError::customRequestError(target.localizedErrorForStatusCode(code)), call);
    // The range includes 300, so an answer with status 300 counts as a success.
    if (code >= 200 && code <= 300) {
        NetworkResult::Success success { response, code, std::nullopt };
        // Headers are copied only from a real HTTP exchange; a stubbed answer leaves them none.
        if (response->hasHttpResponse)
            success.headers = response->headers;
        return NetworkResult::success(std::move(success), call);
    }
    if (code == 404)
        return NetworkResult::failure(NetworkError::noData(), call);
    if (code == 401)
        return NetworkResult::failure(NetworkError::unauthorized(), call);
    // Every other status, such as 500 or 403, becomes somethingWasWrong.
    return NetworkResult::failure(NetworkError::somethingWasWrong(), call);
}

} // namespace vimble
