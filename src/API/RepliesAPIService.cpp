/*
 * Implements each reply call the same way. It builds the matching RepliesAPI case from the
 * request, then hands executeDecoding the service itself, its decoder, that case, the failure
 * handler, the handler completion and the completion. executeDecoding takes the handler completion
 * before the completion, the reverse of the provider's signature, so both are passed in swapped
 * order here. Every argument is moved in, so none of them is usable in the method after the call.
 * The template argument passed to executeDecoding names the record the answer is decoded into, and
 * it has to agree with the completion's record type.
 */
#include "API/RepliesAPIService.h"

#include "API/ExecuteDecoding.h"

namespace vimble {

// Decodes the answer as a single APIReply rather than as a page of replies.
void RepliesAPIService::createReply(const CreateReplyRequest& createReplyRequest,
                                    std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReply> completion,
                                    HandlerCompletion handlerCompletion)
{
    // The handle is dropped: a creation, once sent, runs to its end.
    executeDecoding<APIReply>(*this, decoder_, RepliesAPI::createReply(createReplyRequest), std::move(failureHandler),
                              std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
RepliesAPIService::getFirstReplies(const GetRepliesRequest& getFirstRepliesRequest,
                                   std::shared_ptr<APIFailureHandable> failureHandler,
                                   Completion<APIReplies> completion, HandlerCompletion handlerCompletion)
{
    // Fetches decode into APIReplies. The RepliesAPI factory alone decides which endpoint is
    // called.
    return executeDecoding<APIReplies>(*this, decoder_, RepliesAPI::getFirstReplies(getFirstRepliesRequest),
                                       std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
RepliesAPIService::getLastReplies(const GetRepliesRequest& getFirstRepliesRequest,
                                  std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion,
                                  HandlerCompletion handlerCompletion)
{
    // The request is the same GetRepliesRequest as for the first page. Only
    // RepliesAPI::getLastReplies, instead of getFirstReplies, makes this the last page.
    return executeDecoding<APIReplies>(*this, decoder_, RepliesAPI::getLastReplies(getFirstRepliesRequest),
                                       std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
RepliesAPIService::getRepliesBeforeReply(const GetRepliesBeforeAfterReplyRequest& getRepliesBeforeReplyRequest,
                                         std::shared_ptr<APIFailureHandable> failureHandler,
                                         Completion<APIReplies> completion, HandlerCompletion handlerCompletion)
{
    // Before and after share a request type. Swapping the two factories would still compile but
    // would page in the wrong direction.
    return executeDecoding<APIReplies>(*this, decoder_, RepliesAPI::getRepliesBeforeReply(getRepliesBeforeReplyRequest),
                                       std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
RepliesAPIService::getRepliesAfterReply(const GetRepliesBeforeAfterReplyRequest& getRepliesAfterReplyRequest,
                                        std::shared_ptr<APIFailureHandable> failureHandler,
                                        Completion<APIReplies> completion, HandlerCompletion handlerCompletion)
{
    // This mirrors getRepliesBeforeReply, with RepliesAPI::getRepliesAfterReply selecting the
    // later replies.
    return executeDecoding<APIReplies>(*this, decoder_, RepliesAPI::getRepliesAfterReply(getRepliesAfterReplyRequest),
                                       std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
RepliesAPIService::getUpdatesReplies(const GetUpdatesRepliesRequest& getUpdatesRepliesRequest,
                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                     Completion<APIReplies> completion, HandlerCompletion handlerCompletion)
{
    // Update polling uses the same APIReplies record as paging, so one completion type serves
    // both.
    return executeDecoding<APIReplies>(*this, decoder_, RepliesAPI::getUpdatesReplies(getUpdatesRepliesRequest),
                                       std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable> RepliesAPIService::updateReply(const UpdateReplyRequest& updateReplyRequest,
                                                                    std::shared_ptr<APIFailureHandable> failureHandler,
                                                                    Completion<APIReplyActionResult> completion,
                                                                    HandlerCompletion handlerCompletion)
{
    // The answer is decoded as APIReplyActionResult, the same record that deletion returns.
    return executeDecoding<APIReplyActionResult>(*this, decoder_, RepliesAPI::updateReply(updateReplyRequest),
                                                 std::move(failureHandler), std::move(handlerCompletion),
                                                 std::move(completion));
}

std::optional<AnyRequestCancellable> RepliesAPIService::deleteReply(const DeleteReplyRequest& deleteReplyRequest,
                                                                    std::shared_ptr<APIFailureHandable> failureHandler,
                                                                    Completion<APIReplyActionResult> completion,
                                                                    HandlerCompletion handlerCompletion)
{
    // This is the same shape as updateReply. Only the RepliesAPI case and the request type differ.
    return executeDecoding<APIReplyActionResult>(*this, decoder_, RepliesAPI::deleteReply(deleteReplyRequest),
                                                 std::move(failureHandler), std::move(handlerCompletion),
                                                 std::move(completion));
}

} // namespace vimble
