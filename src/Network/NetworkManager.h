#pragma once

#include "Network/AnyRequestCancellable.h"
#include "Network/NetworkResult.h"
#include "Network/RetriableRequest.h"
#include "Network/TargetTypeSettings.h"
#include "Platform/Http/HttpResult.h"

#include <QUrl>

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class Clock;
class HttpProvider;
class NetworkRequestsStorage;
class NetworkStatus;
class Scheduler;
class TokenStoring;

/// The one place where requests leave the library: the connectivity gate, the plugins that add
/// the session and time-zone headers, and the mapping of answers to results. Main thread only;
/// results arrive on the main thread, an offline refusal at once.
class NetworkManager {
public:
    using Completion = std::function<void(NetworkResult)>;

    struct Configuration {
        /// The service's address; `AppConstants::ApiConstants::apiUrl()` when absent. Requests
        /// go there, and only requests there carry the access token.
        std::optional<QUrl> baseUrl;
        /// How long a request may wait for further data.
        std::chrono::milliseconds requestTimeout { 60'000 };
        /// Where stubbed answers are scheduled; the main loop by default.
        Scheduler* scheduler = nullptr;
        /// Whose time zone the requests carry; the system's by default.
        Clock* clock = nullptr;
    };

    /// Starts connectivity monitoring.
    NetworkManager(TokenStoring& tokenProvider, NetworkStatus& networkStatus, NetworkRequestsStorage& storage,
                   Configuration configuration);
    NetworkManager(TokenStoring& tokenProvider, NetworkStatus& networkStatus, NetworkRequestsStorage& storage);
    ~NetworkManager();

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    static NetworkManager& shared();

    /// Sends `target` as a new call. None when refused offline, or when it needs the session and
    /// the keychain keeps the access token locked away; the completion has then already run with
    /// `notConnected` or `keychainLocked`.
    template <std::derived_from<TargetTypeSettings> Target>
    std::optional<AnyRequestCancellable> request(const Target& target, Completion completion)
    {
        return send(std::make_shared<RetriableRequest>(std::make_shared<const Target>(target), *this),
                    std::move(completion));
    }

    /// Sends a call, for the first time or again. Its result carries the call.
    std::optional<AnyRequestCancellable> send(const std::shared_ptr<RetriableRequest>& call, Completion completion);

    /// Ends the requests under way without a result and refuses every later one as offline: what
    /// the application's quit does, while the network stack is still whole.
    void stop();

    TokenStoring& tokenProvider() const { return tokenProvider_; }
    NetworkRequestsStorage& requestsStorage() const { return storage_; }
    QUrl serviceUrl() const;

private:
    friend class RetriableRequest;

    HttpProvider& networkProvider();
    HttpProvider& stubProvider();
    /// The result of an answer; none for a cancelled request, which gets no result.
    static std::optional<NetworkResult> resultFor(const std::shared_ptr<RetriableRequest>& call,
                                                  const HttpResult& answer);

    TokenStoring& tokenProvider_;
    NetworkStatus& networkStatus_;
    NetworkRequestsStorage& storage_;
    Configuration configuration_;
    std::unique_ptr<HttpProvider> networkProvider_;
    std::unique_ptr<HttpProvider> stubProvider_;
    bool stopped_ = false;
    // Calls outlive their manager in closures; they check this before leaving the store.
    std::shared_ptr<NetworkManager*> self_;
};

} // namespace vimble
