/*
 * Declares the interface for reporting topics and messages. Implementations override the two
 * four-argument pure virtuals. The inline overloads forward to those, supplying an empty handler
 * completion and, in the two-argument forms, a null failure handler. Both calls return nothing, so
 * the caller gets no handle with which to cancel a report once it is sent.
 */
#pragma once

#include "API/ReportMessageRequest.h"
#include "API/ReportTopicRequest.h"
#include "Persistance/Models/APIReports.h"

#include <functional>
#include <memory>

namespace vimble {

// The failure handler is only held by std::shared_ptr here, so a forward declaration is enough.
class APIFailureHandable;

/// Reports of topics and of messages or replies, as screens send them. The completion receives
/// every decoded answer, also one whose `success` is false; failures go to the failure handler,
/// if any.
class ReportsAPIProvider {
public:
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;
    using ReportsCompletion = std::function<void(const APIReports&)>;

    // A virtual destructor lets an implementation be destroyed through a provider pointer.
    virtual ~ReportsAPIProvider() = default;

    virtual void reportTopic(const ReportTopicRequest& reportTopicRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, ReportsCompletion completion,
                             HandlerCompletion handlerCompletion)
        = 0;
    virtual void reportMessage(const ReportMessageRequest& reportMessageRequest,
                               std::shared_ptr<APIFailureHandable> failureHandler, ReportsCompletion completion,
                               HandlerCompletion handlerCompletion)
        = 0;

    void reportTopic(const ReportTopicRequest& reportTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     ReportsCompletion completion)
    {
        // Passes an empty std::function as the handler completion. Invoking an empty std::function
        // throws, so the implementation has to test it before calling.
        reportTopic(reportTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void reportTopic(const ReportTopicRequest& reportTopicRequest, ReportsCompletion completion)
    {
        // Passes nullptr as the failure handler, so every implementation has to accept a null
        // handler.
        reportTopic(reportTopicRequest, nullptr, std::move(completion), {});
    }
    void reportMessage(const ReportMessageRequest& reportMessageRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, ReportsCompletion completion)
    {
        reportMessage(reportMessageRequest, std::move(failureHandler), std::move(completion), {});
    }
    void reportMessage(const ReportMessageRequest& reportMessageRequest, ReportsCompletion completion)
    {
        // The message counterpart of the two-argument reportTopic. It sends nullptr and an empty
        // handler completion.
        reportMessage(reportMessageRequest, nullptr, std::move(completion), {});
    }
};

} // namespace vimble
