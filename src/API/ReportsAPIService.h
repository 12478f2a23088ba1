/*
 * Provides the concrete report provider. Each report call fills the retriable base's request and
 * then goes through the private send helper, which decodes answers with the service's own
 * NetworkDecoder. The using-declarations keep the provider's shorter overloads callable on this
 * class.
 */
#pragma once

#include "API/ReportsAPI.h"
#include "API/ReportsAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"

namespace vimble {

/// Sends reports and hands their answers to the caller; it stores nothing. Main thread only.
class ReportsAPIService final : public ReportsAPIProvider, public RetriableAPIService<ReportsAPI> {
public:
    ReportsAPIService() = default;
    // Hands the given manager to the retriable base. The constructor is explicit, so a
    // NetworkManager reference never converts implicitly into a service.
    explicit ReportsAPIService(NetworkManager& networkManager)
        : RetriableAPIService<ReportsAPI>(networkManager)
    {
    }

    using HandlerCompletion = ReportsAPIProvider::HandlerCompletion;

    using ReportsAPIProvider::reportMessage;
    using ReportsAPIProvider::reportTopic;

    // Declaring these overrides would hide every provider overload of the same name. The
    // using-declarations above bring the shorter forms back.
    void reportTopic(const ReportTopicRequest& reportTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     ReportsCompletion completion, HandlerCompletion handlerCompletion) override;
    void reportMessage(const ReportMessageRequest& reportMessageRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, ReportsCompletion completion,
                       HandlerCompletion handlerCompletion) override;

private:
    // This helper is shared by both report calls. It sends whatever case `request` currently
    // holds.
    void send(std::shared_ptr<APIFailureHandable> failureHandler, HandlerCompletion handlerCompletion,
              ReportsCompletion completion);

    // The service's only data member. It is used by the callback in send.
    NetworkDecoder decoder_;
};

} // namespace vimble
