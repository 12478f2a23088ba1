/*
 * Declares the message calls as an abstract interface. Each call kind has one pure virtual that
 * takes a request, a failure handler, a completion typed by the decoded record, and a handler
 * completion. A non-virtual overload of the same name drops the handler completion and forwards
 * with an empty one. Creation decodes an APIMessage and the five reads decode APIMessages. Update,
 * delete, like and unlike decode an APIMessageActionResult. The interface lets the screens hold a
 * MessagesAPIProvider rather than the concrete service.
 */
#pragma once

#include "API/CreateMessageRequest.h"
#include "API/DeleteMessageRequest.h"
#include "API/GetFilteredMessagesRequest.h"
#include "API/GetMessagesBeforeAfterMessageRequest.h"
#include "API/GetMessagesRequest.h"
#include "API/GetUpdatesMessagesRequest.h"
#include "API/LikeUnlikeMessageRequest.h"
#include "API/UpdateMessageRequest.h"
#include "Network/AnyRequestCancellable.h"
#include "Persistance/Models/APIMessage.h"
#include "Persistance/Models/APIMessageActionResult.h"
#include "Persistance/Models/APIMessages.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

// Only held through std::shared_ptr here, so a declaration is enough and its header need not be
// included.
class APIFailureHandable;

/// The calls on the messages of one topic, as the thread and replies screens make them. A
/// completion runs only with a decoded answer; a failure goes to the failure handler, which runs
/// `handlerCompletion` when it is done, and is dropped without one. All but the creation return
/// the running call's handle, absent when it was refused offline.
class MessagesAPIProvider {
public:
    // One alias per decoded record type. The completion receives the record by const reference and
    // returns nothing.
    template <class Record>
    using Completion = std::function<void(const Record&)>;
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;

    // Virtual so that destroying a service through a MessagesAPIProvider pointer runs the derived
    // destructor.
    virtual ~MessagesAPIProvider() = default;

    // The only call that returns void, so a caller gets no handle through which to cancel a
    // creation.
    virtual void createMessage(const CreateMessageRequest& createMessageRequest,
                               std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessage> completion,
                               HandlerCompletion handlerCompletion) = 0;
    // First and last pages take the same request type; which one is fetched depends only on which
    // method is called.
    virtual std::optional<AnyRequestCancellable> getFirstMessages(const GetMessagesRequest& getFirstMessagesRequest,
                                                                  std::shared_ptr<APIFailureHandable> failureHandler,
                                                                  Completion<APIMessages> completion,
                                                                  HandlerCompletion handlerCompletion) = 0;
    virtual std::optional<AnyRequestCancellable> getLastMessages(const GetMessagesRequest& getLastMessagesRequest,
                                                                 std::shared_ptr<APIFailureHandable> failureHandler,
                                                                 Completion<APIMessages> completion,
                                                                 HandlerCompletion handlerCompletion) = 0;
    // The before and after pages share one request type, which carries the message to page from.
    virtual std::optional<AnyRequestCancellable>
    getMessagesBeforeMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesBeforeMessageRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                             HandlerCompletion handlerCompletion) = 0;
    virtual std::optional<AnyRequestCancellable>
    getMessagesAfterMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesAfterMessageRequest,
                            std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                            HandlerCompletion handlerCompletion) = 0;
    // Answers with the same APIMessages record as the page reads.
    virtual std::optional<AnyRequestCancellable>
    getUpdatesMessages(const GetUpdatesMessagesRequest& getUpdatesMessagesRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                       HandlerCompletion handlerCompletion) = 0;
    // Also decodes an APIMessages, like every other read here.
    virtual std::optional<AnyRequestCancellable>
    getFilteredMessages(const GetFilteredMessagesRequest& getFilteredMessagesRequest,
                        std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                        HandlerCompletion handlerCompletion) = 0;
    // The writes decode an APIMessageActionResult, not the changed message.
    virtual std::optional<AnyRequestCancellable>
    updateMessage(const UpdateMessageRequest& updateMessageRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                  Completion<APIMessageActionResult> completion, HandlerCompletion handlerCompletion) = 0;
    // Same result type as update, like and unlike.
    virtual std::optional<AnyRequestCancellable>
    deleteMessage(const DeleteMessageRequest& deleteMessageRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                  Completion<APIMessageActionResult> completion, HandlerCompletion handlerCompletion) = 0;
    // Like and unlike take the same LikeUnlikeMessageRequest and differ only in the method called.
    virtual std::optional<AnyRequestCancellable> likeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                                             std::shared_ptr<APIFailureHandable> failureHandler,
                                                             Completion<APIMessageActionResult> completion,
                                                             HandlerCompletion handlerCompletion) = 0;
    virtual std::optional<AnyRequestCancellable> unlikeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                                               std::shared_ptr<APIFailureHandable> failureHandler,
                                                               Completion<APIMessageActionResult> completion,
                                                               HandlerCompletion handlerCompletion) = 0;

    // Without a handler completion, as the screens call them.
    void createMessage(const CreateMessageRequest& createMessageRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessage> completion)
    {
        // The empty braces pass a default-constructed HandlerCompletion. Because these overloads
        // share names with the pure virtuals, a class that overrides the virtuals hides them
        // unless it brings them back with using declarations.
        createMessage(createMessageRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> getFirstMessages(const GetMessagesRequest& getFirstMessagesRequest,
                                                          std::shared_ptr<APIFailureHandable> failureHandler,
                                                          Completion<APIMessages> completion)
    {
        // Returns the virtual's handle unchanged, including an empty optional.
        return getFirstMessages(getFirstMessagesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> getLastMessages(const GetMessagesRequest& getLastMessagesRequest,
                                                         std::shared_ptr<APIFailureHandable> failureHandler,
                                                         Completion<APIMessages> completion)
    {
        // Same forwarding as the first page, with the last-page virtual.
        return getLastMessages(getLastMessagesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable>
    getMessagesBeforeMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesBeforeMessageRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion)
    {
        // Forwards to the four-argument virtual with an empty handler completion.
        return getMessagesBeforeMessage(getMessagesBeforeMessageRequest, std::move(failureHandler),
                                        std::move(completion), {});
    }
    std::optional<AnyRequestCancellable>
    getMessagesAfterMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesAfterMessageRequest,
                            std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion)
    {
        // Same as the before page, with the after-page virtual.
        return getMessagesAfterMessage(getMessagesAfterMessageRequest, std::move(failureHandler), std::move(completion),
                                       {});
    }
    std::optional<AnyRequestCancellable> getUpdatesMessages(const GetUpdatesMessagesRequest& getUpdatesMessagesRequest,
                                                            std::shared_ptr<APIFailureHandable> failureHandler,
                                                            Completion<APIMessages> completion)
    {
        // Forwards with an empty handler completion.
        return getUpdatesMessages(getUpdatesMessagesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable>
    getFilteredMessages(const GetFilteredMessagesRequest& getFilteredMessagesRequest,
                        std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion)
    {
        // Forwards with an empty handler completion.
        return getFilteredMessages(getFilteredMessagesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> updateMessage(const UpdateMessageRequest& updateMessageRequest,
                                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                                       Completion<APIMessageActionResult> completion)
    {
        // The action-result calls forward the same way as the reads.
        return updateMessage(updateMessageRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> deleteMessage(const DeleteMessageRequest& deleteMessageRequest,
                                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                                       Completion<APIMessageActionResult> completion)
    {
        // Forwards with an empty handler completion.
        return deleteMessage(deleteMessageRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> likeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                                     Completion<APIMessageActionResult> completion)
    {
        // Forwards with an empty handler completion.
        return likeMessage(likeUnlikeMessageRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> unlikeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                                       Completion<APIMessageActionResult> completion)
    {
        // Forwards with an empty handler completion.
        return unlikeMessage(likeUnlikeMessageRequest, std::move(failureHandler), std::move(completion), {});
    }
};

} // namespace vimble
