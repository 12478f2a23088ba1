/*
 * Implements each message call the same way: the matching MessagesAPI factory turns the request
 * into a MessagesAPI. That value is passed to executeDecoding together with this service, its
 * decoder_, the failure handler, the handler completion and the completion. The template argument
 * of executeDecoding names the record the answer is decoded into, matching the completion's record
 * type. executeDecoding takes the handler completion before the completion, which is the reverse
 * of the order of these methods' parameters.
 */
#include "API/MessagesAPIService.h"

#include "API/ExecuteDecoding.h"

namespace vimble {

// Still passes the handler completion, so a failed creation can report back through it even though
// no handle is kept.
void MessagesAPIService::createMessage(const CreateMessageRequest& createMessageRequest,
                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                       Completion<APIMessage> completion, HandlerCompletion handlerCompletion)
{
    // The handle is dropped: a creation, once sent, runs to its end.
    executeDecoding<APIMessage>(*this, decoder_, MessagesAPI::createMessage(createMessageRequest),
                                std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

// The request is copied into a MessagesAPI; the caller's request is left untouched.
std::optional<AnyRequestCancellable>
MessagesAPIService::getFirstMessages(const GetMessagesRequest& getFirstMessagesRequest,
                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                     Completion<APIMessages> completion, HandlerCompletion handlerCompletion)
{
    // This service goes in as *this, so the call runs through its RetriableAPIService<MessagesAPI>
    // base. decoder_ is the one decoder every call of this service shares.
    return executeDecoding<APIMessages>(*this, decoder_, MessagesAPI::getFirstMessages(getFirstMessagesRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::getLastMessages(const GetMessagesRequest& getLastMessagesRequest,
                                    std::shared_ptr<APIFailureHandable> failureHandler,
                                    Completion<APIMessages> completion, HandlerCompletion handlerCompletion)
{
    // Differs from the first page only in the factory, which is what makes this the last page.
    return executeDecoding<APIMessages>(*this, decoder_, MessagesAPI::getLastMessages(getLastMessagesRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable> MessagesAPIService::getMessagesBeforeMessage(
    const GetMessagesBeforeAfterMessageRequest& getMessagesBeforeMessageRequest,
    std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
    HandlerCompletion handlerCompletion)
{
    // The same request type feeds both the before and after factories, so the factory chosen here,
    // not the request, fixes the direction.
    return executeDecoding<APIMessages>(*this, decoder_,
                                        MessagesAPI::getMessagesBeforeMessage(getMessagesBeforeMessageRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::getMessagesAfterMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesAfterMessageRequest,
                                            std::shared_ptr<APIFailureHandable> failureHandler,
                                            Completion<APIMessages> completion, HandlerCompletion handlerCompletion)
{
    // The after page, built from the same kind of request as the before page.
    return executeDecoding<APIMessages>(*this, decoder_,
                                        MessagesAPI::getMessagesAfterMessage(getMessagesAfterMessageRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::getUpdatesMessages(const GetUpdatesMessagesRequest& getUpdatesMessagesRequest,
                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                       Completion<APIMessages> completion, HandlerCompletion handlerCompletion)
{
    // Decodes into APIMessages, like the page reads.
    return executeDecoding<APIMessages>(*this, decoder_, MessagesAPI::getUpdatesMessages(getUpdatesMessagesRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::getFilteredMessages(const GetFilteredMessagesRequest& getFilteredMessagesRequest,
                                        std::shared_ptr<APIFailureHandable> failureHandler,
                                        Completion<APIMessages> completion, HandlerCompletion handlerCompletion)
{
    // The filtered read also decodes into APIMessages.
    return executeDecoding<APIMessages>(*this, decoder_, MessagesAPI::getFilteredMessages(getFilteredMessagesRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::updateMessage(const UpdateMessageRequest& updateMessageRequest,
                                  std::shared_ptr<APIFailureHandable> failureHandler,
                                  Completion<APIMessageActionResult> completion, HandlerCompletion handlerCompletion)
{
    // Writes decode into APIMessageActionResult. A completion expecting another record type would
    // not match this template argument.
    return executeDecoding<APIMessageActionResult>(*this, decoder_, MessagesAPI::updateMessage(updateMessageRequest),
                                                   std::move(failureHandler), std::move(handlerCompletion),
                                                   std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::deleteMessage(const DeleteMessageRequest& deleteMessageRequest,
                                  std::shared_ptr<APIFailureHandable> failureHandler,
                                  Completion<APIMessageActionResult> completion, HandlerCompletion handlerCompletion)
{
    // Same decoding as update; only the factory differs.
    return executeDecoding<APIMessageActionResult>(*this, decoder_, MessagesAPI::deleteMessage(deleteMessageRequest),
                                                   std::move(failureHandler), std::move(handlerCompletion),
                                                   std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::likeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                std::shared_ptr<APIFailureHandable> failureHandler,
                                Completion<APIMessageActionResult> completion, HandlerCompletion handlerCompletion)
{
    // Like and unlike differ only in the factory, since both take a LikeUnlikeMessageRequest.
    return executeDecoding<APIMessageActionResult>(*this, decoder_, MessagesAPI::likeMessage(likeUnlikeMessageRequest),
                                                   std::move(failureHandler), std::move(handlerCompletion),
                                                   std::move(completion));
}

std::optional<AnyRequestCancellable>
MessagesAPIService::unlikeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                  std::shared_ptr<APIFailureHandable> failureHandler,
                                  Completion<APIMessageActionResult> completion, HandlerCompletion handlerCompletion)
{
    // Unlike builds its MessagesAPI from the same request type as like.
    return executeDecoding<APIMessageActionResult>(
        *this, decoder_, MessagesAPI::unlikeMessage(likeUnlikeMessageRequest), std::move(failureHandler),
        std::move(handlerCompletion), std::move(completion));
}

} // namespace vimble
