/*
 * Declares the abstract interface for the reply calls under one message: creating a reply,
 * fetching the first or last page, fetching pages before or after a given reply, fetching updates,
 * and updating or deleting a reply. Each call takes a request value, a failure handler, a typed
 * completion and a handler completion. Implementations override only the pure virtual
 * four-argument methods. The inline three-argument overloads forward to them with an empty handler
 * completion. The completion's record type depends on the call: APIReply for creation, APIReplies
 * for every fetch, and APIReplyActionResult for update and delete.
 */
#pragma once

#include "API/CreateReplyRequest.h"
#include "API/DeleteReplyRequest.h"
#include "API/GetRepliesBeforeAfterReplyRequest.h"
#include "API/GetRepliesRequest.h"
#include "API/GetUpdatesRepliesRequest.h"
#include "API/UpdateReplyRequest.h"
#include "Network/AnyRequestCancellable.h"
#include "Persistance/Models/APIReplies.h"
#include "Persistance/Models/APIReply.h"
#include "Persistance/Models/APIReplyActionResult.h"

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

// The failure handler is only held through std::shared_ptr in this header, so a forward
// declaration is enough.
class APIFailureHandable;

/// The calls on the replies under one message, as the replies screen makes them. A completion
/// runs only with a decoded answer; a failure goes to the failure handler, which runs
/// `handlerCompletion` when it is done, and is dropped without one. All but the creation return
/// the running call's handle, absent when it was refused offline.
class RepliesAPIProvider {
public:
    // One callback shape serves every call, parameterised by the decoded record. The completion
    // receives a const reference, so a completion that keeps the record has to copy it.
    template <class Record>
    using Completion = std::function<void(const Record&)>;
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;

    // A virtual destructor lets an implementation be destroyed through a RepliesAPIProvider
    // pointer.
    virtual ~RepliesAPIProvider() = default;

    // Unlike every other call, creation returns nothing, so the caller has no handle with which to
    // cancel it.
    virtual void createReply(const CreateReplyRequest& createReplyRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReply> completion,
                             HandlerCompletion handlerCompletion) = 0;
    // The returned handle belongs to the caller; std::nullopt means there is no running call to
    // cancel.
    virtual std::optional<AnyRequestCancellable>
    getFirstReplies(const GetRepliesRequest& getFirstRepliesRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                    Completion<APIReplies> completion, HandlerCompletion handlerCompletion) = 0;
    // Takes the same request type as getFirstReplies. The two differ only in which RepliesAPI case
    // the implementation builds.
    virtual std::optional<AnyRequestCancellable>
    getLastReplies(const GetRepliesRequest& getFirstRepliesRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                   Completion<APIReplies> completion, HandlerCompletion handlerCompletion) = 0;
    // Before and after share GetRepliesBeforeAfterReplyRequest, so only the method chosen decides
    // the paging direction.
    virtual std::optional<AnyRequestCancellable>
    getRepliesBeforeReply(const GetRepliesBeforeAfterReplyRequest& getRepliesBeforeReplyRequest,
                          std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion,
                          HandlerCompletion handlerCompletion) = 0;
    virtual std::optional<AnyRequestCancellable>
    getRepliesAfterReply(const GetRepliesBeforeAfterReplyRequest& getRepliesAfterReplyRequest,
                         std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion,
                         HandlerCompletion handlerCompletion) = 0;
    virtual std::optional<AnyRequestCancellable>
    getUpdatesReplies(const GetUpdatesRepliesRequest& getUpdatesRepliesRequest,
                      std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion,
                      HandlerCompletion handlerCompletion) = 0;
    // Update and delete both complete with an APIReplyActionResult rather than the changed reply.
    virtual std::optional<AnyRequestCancellable>
    updateReply(const UpdateReplyRequest& updateReplyRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                Completion<APIReplyActionResult> completion, HandlerCompletion handlerCompletion) = 0;
    virtual std::optional<AnyRequestCancellable>
    deleteReply(const DeleteReplyRequest& deleteReplyRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                Completion<APIReplyActionResult> completion, HandlerCompletion handlerCompletion) = 0;

    // Without a handler completion, as the screens call them.
    void createReply(const CreateReplyRequest& createReplyRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APIReply> completion)
    {
        // The {} is an empty std::function. Invoking an empty one throws std::bad_function_call,
        // so whatever receives it must test it before calling.
        createReply(createReplyRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> getFirstReplies(const GetRepliesRequest& getFirstRepliesRequest,
                                                         std::shared_ptr<APIFailureHandable> failureHandler,
                                                         Completion<APIReplies> completion)
    {
        // The handle from the virtual overload is returned unchanged, including std::nullopt.
        return getFirstReplies(getFirstRepliesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> getLastReplies(const GetRepliesRequest& getFirstRepliesRequest,
                                                        std::shared_ptr<APIFailureHandable> failureHandler,
                                                        Completion<APIReplies> completion)
    {
        return getLastReplies(getFirstRepliesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable>
    getRepliesBeforeReply(const GetRepliesBeforeAfterReplyRequest& getRepliesBeforeReplyRequest,
                          std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion)
    {
        // Same forwarding as the other overloads. The failure handler and completion are moved, so
        // the caller's copies are left empty.
        return getRepliesBeforeReply(getRepliesBeforeReplyRequest, std::move(failureHandler), std::move(completion),
                                     {});
    }
    std::optional<AnyRequestCancellable>
    getRepliesAfterReply(const GetRepliesBeforeAfterReplyRequest& getRepliesAfterReplyRequest,
                         std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion)
    {
        return getRepliesAfterReply(getRepliesAfterReplyRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> getUpdatesReplies(const GetUpdatesRepliesRequest& getUpdatesRepliesRequest,
                                                           std::shared_ptr<APIFailureHandable> failureHandler,
                                                           Completion<APIReplies> completion)
    {
        // These overloads are non-virtual, so overriding them in a subclass would hide rather than
        // replace them; implementations override only the four-argument form.
        return getUpdatesReplies(getUpdatesRepliesRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> updateReply(const UpdateReplyRequest& updateReplyRequest,
                                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                                     Completion<APIReplyActionResult> completion)
    {
        return updateReply(updateReplyRequest, std::move(failureHandler), std::move(completion), {});
    }
    std::optional<AnyRequestCancellable> deleteReply(const DeleteReplyRequest& deleteReplyRequest,
                                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                                     Completion<APIReplyActionResult> completion)
    {
        // Deletion keeps the same handle contract as the fetches, so a pending delete can be
        // cancelled through it.
        return deleteReply(deleteReplyRequest, std::move(failureHandler), std::move(completion), {});
    }
};

} // namespace vimble
