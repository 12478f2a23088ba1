#pragma once

#include "Network/APIFailureHandable.h"
#include "Network/NetworkDecoder.h"
#include "Network/NetworkManager.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

/// What every service shares: its latest request, sending it, sending a failed call once more
/// after the session was renewed, and turning results into the caller's completion or a call of
/// the failure handler. Results reach the service only while it exists. Main thread only.
template <class RequestType>
class RetriableAPIService {
public:
    using Request = RequestType;
    using Completion = NetworkManager::Completion;
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;

    /// The endpoint value of the latest call made through the service.
    std::optional<Request> request;

    RetriableAPIService()
        : RetriableAPIService(NetworkManager::shared())
    {
    }
    explicit RetriableAPIService(NetworkManager& networkManager)
        : networkManager_(networkManager)
    {
    }
    virtual ~RetriableAPIService() = default;

    RetriableAPIService(const RetriableAPIService&) = delete;
    RetriableAPIService& operator=(const RetriableAPIService&) = delete;

    /// Sends `request` as a new call. None without a request (the completion never runs) or when
    /// refused offline (it has already run with `notConnected`).
    std::optional<AnyRequestCancellable> execute(Completion completion)
    {
        if (!request)
            return std::nullopt;
        return networkManager_.request(*request, whileAlive(std::move(completion)));
    }

    /// Sends the call behind `failed` once more: the very request that failed, never another.
    /// Nothing happens when it cannot be sent again.
    void retry(const NetworkResult& failed, Completion completion)
    {
        if (auto handler = retryHandler(failed, std::move(completion)))
            handler();
    }

    /// Decodes a success into `Record` for `completion`; hands a failure to the failure handler,
    /// with a retry that sends the call again and processes its answer the same way.
    template <class Record>
    void processRequest(const NetworkResult& result, const NetworkDecoder& decoder,
                        std::shared_ptr<APIFailureHandable> failureHandler, HandlerCompletion handlerCompletion,
                        std::function<void(Record)> completion)
    {
        const auto handle = handleCompletion(failureHandler, handlerCompletion);
        if (const NetworkError* error = result.error()) {
            if (!failureHandler)
                return;
            failureHandler->handleError(
                *error,
                retryHandler(result,
                             [this, decoder = &decoder, failureHandler, handlerCompletion, completion](NetworkResult next) {
                                 processRequest<Record>(next, *decoder, failureHandler, handlerCompletion, completion);
                             }),
                handle);
            return;
        }
        auto decoded = decoder.template decode<Record>(result.successValue()->data.get());
        if (const NetworkError* error = std::get_if<NetworkError>(&decoded)) {
            if (failureHandler)
                failureHandler->handleError(*error, {}, handle);
            return;
        }
        if (completion)
            completion(std::get<Record>(std::move(decoded)));
    }

    /// For calls whose answer is not read: a success calls `completion`, a failure as above.
    void processRequest(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                        HandlerCompletion handlerCompletion, std::function<void()> completion)
    {
        const NetworkError* error = result.error();
        if (!error) {
            if (completion)
                completion();
            return;
        }
        if (!failureHandler)
            return;
        failureHandler->handleError(*error,
                                    retryHandler(result,
                                                 [this, failureHandler, handlerCompletion, completion](NetworkResult next) {
                                                     processRequest(next, failureHandler, handlerCompletion, completion);
                                                 }),
                                    handleCompletion(failureHandler, handlerCompletion));
    }

protected:
    NetworkManager& networkManager() const { return networkManager_; }
    /// Wraps `completion` so that it runs only while this service exists.
    Completion whileAlive(Completion completion) const
    {
        return [alive = std::weak_ptr<int>(lifetime_), completion = std::move(completion)](NetworkResult result) {
            if (!alive.expired() && completion)
                completion(std::move(result));
        };
    }

    /// Sends the call behind `failed` again when run, even once this service is gone, so that
    /// what the user did still reaches the service; the answer goes to `next` only while the
    /// service exists. Empty when the call cannot be sent again.
    APIFailureHandable::RetryHandler retryHandler(const NetworkResult& failed, Completion next) const
    {
        const auto& call = failed.call();
        if (!call || !call->canRetry())
            return {};
        return [call, next = whileAlive(std::move(next))] { call->retry(next); };
    }

    static APIFailureHandable::HandleCompletion handleCompletion(const std::shared_ptr<APIFailureHandable>& handler,
                                                                 const HandlerCompletion& handlerCompletion)
    {
        return [handler = std::weak_ptr<APIFailureHandable>(handler), handlerCompletion] {
            if (handlerCompletion)
                handlerCompletion(handler.lock());
        };
    }

private:
    NetworkManager& networkManager_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace vimble
