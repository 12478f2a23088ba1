/*
 * Sends reports in two steps. Each public call stores its ReportsAPI case in the inherited
 * `request` member and then calls send. send executes that request and decodes the answer as
 * APIReports with the service's decoder. send takes no case of its own, so `request` must be
 * assigned before send is called.
 */
#include "API/ReportsAPIService.h"

namespace vimble {

void ReportsAPIService::reportTopic(const ReportTopicRequest& reportTopicRequest,
                                    std::shared_ptr<APIFailureHandable> failureHandler, ReportsCompletion completion,
                                    HandlerCompletion handlerCompletion)
{
    // Replaces whatever case an earlier report left in `request`.
    request = ReportsAPI::reportTopic(reportTopicRequest);
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void ReportsAPIService::reportMessage(const ReportMessageRequest& reportMessageRequest,
                                      std::shared_ptr<APIFailureHandable> failureHandler, ReportsCompletion completion,
                                      HandlerCompletion handlerCompletion)
{
    // This follows the same order as reportTopic: the message case is stored first, then sent.
    request = ReportsAPI::reportMessage(reportMessageRequest);
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void ReportsAPIService::send(std::shared_ptr<APIFailureHandable> failureHandler, HandlerCompletion handlerCompletion,
                             ReportsCompletion completion)
{
    // The lambda captures `this`, so the service must outlive the result callback. The three
    // callbacks are copied into the lambda, so they stay valid after send returns.
    execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
        // The handler completion is passed before the completion, the reverse of send's own
        // parameter order.
        processRequest<APIReports>(result, decoder_, failureHandler, handlerCompletion, completion);
    });
}

} // namespace vimble
