#pragma once

#include "Network/RetriableAPIService.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

/// One service operation: `call` becomes the service's current request and is sent; its answer,
/// decoded as `Record`, goes to `completion`, and a failure to the failure handler together with
/// a retry of this very call. Answers that arrive after the service is gone are dropped.
template <class Record, class Service>
std::optional<AnyRequestCancellable>
executeDecoding(Service& service, const NetworkDecoder& decoder, typename Service::Request call,
                std::shared_ptr<APIFailureHandable> failureHandler,
                typename Service::HandlerCompletion handlerCompletion, std::function<void(const Record&)> completion)
{
    service.request = std::move(call);
    // `execute` delivers only while the service exists, so the references stay valid.
    return service.execute([&service, &decoder, failureHandler = std::move(failureHandler),
                            handlerCompletion = std::move(handlerCompletion),
                            completion = std::move(completion)](NetworkResult result) {
        service.template processRequest<Record>(result, decoder, failureHandler, handlerCompletion, completion);
    });
}

} // namespace vimble
