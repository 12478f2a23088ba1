/*
 * Provides the concrete reply provider. It takes the RepliesAPIProvider interface from one base
 * and, from RetriableAPIService<RepliesAPI>, the object it passes as *this to executeDecoding.
 * Each override builds a RepliesAPI case and decodes the answer with the service's own
 * NetworkDecoder. The using-declarations keep the provider's shorter overloads callable on this
 * class.
 */
#pragma once

#include "API/RepliesAPI.h"
#include "API/RepliesAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"

namespace vimble {

/// Sends the reply calls of one screen. It keeps nothing of the answers; the screen stores them.
class RepliesAPIService final : public RepliesAPIProvider, public RetriableAPIService<RepliesAPI> {
public:
    // Inside this class, these aliases make Completion and HandlerCompletion mean the provider's
    // types, whatever the other base declares. That keeps the override signatures identical to the
    // pure virtuals.
    template <class Record>
    using Completion = RepliesAPIProvider::Completion<Record>;
    using HandlerCompletion = RepliesAPIProvider::HandlerCompletion;

    /// Over the shared network manager.
    RepliesAPIService() = default;
    // Hands the given manager to the retriable base. The constructor is explicit, so a
    // NetworkManager reference never converts implicitly into a service.
    explicit RepliesAPIService(NetworkManager& networkManager)
        : RetriableAPIService<RepliesAPI>(networkManager)
    {
    }

    using RepliesAPIProvider::createReply;
    using RepliesAPIProvider::deleteReply;
    using RepliesAPIProvider::getFirstReplies;
    using RepliesAPIProvider::getLastReplies;
    using RepliesAPIProvider::getRepliesAfterReply;
    using RepliesAPIProvider::getRepliesBeforeReply;
    using RepliesAPIProvider::getUpdatesReplies;
    using RepliesAPIProvider::updateReply;

    // Declaring these overrides would hide every provider overload of the same name. The
    // using-declarations above bring the three-argument forms back, so callers of a
    // RepliesAPIService can still leave out the handler completion.
    void createReply(const CreateReplyRequest& createReplyRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APIReply> completion, HandlerCompletion handlerCompletion) override;
    // Each fetch override returns executeDecoding's handle unchanged.
    std::optional<AnyRequestCancellable> getFirstReplies(const GetRepliesRequest& getFirstRepliesRequest,
                                                         std::shared_ptr<APIFailureHandable> failureHandler,
                                                         Completion<APIReplies> completion,
                                                         HandlerCompletion handlerCompletion) override;
    std::optional<AnyRequestCancellable> getLastReplies(const GetRepliesRequest& getFirstRepliesRequest,
                                                        std::shared_ptr<APIFailureHandable> failureHandler,
                                                        Completion<APIReplies> completion,
                                                        HandlerCompletion handlerCompletion) override;
    std::optional<AnyRequestCancellable>
    getRepliesBeforeReply(const GetRepliesBeforeAfterReplyRequest& getRepliesBeforeReplyRequest,
                          std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion,
                          HandlerCompletion handlerCompletion) override;
    std::optional<AnyRequestCancellable>
    getRepliesAfterReply(const GetRepliesBeforeAfterReplyRequest& getRepliesAfterReplyRequest,
                         std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIReplies> completion,
                         HandlerCompletion handlerCompletion) override;
    std::optional<AnyRequestCancellable> getUpdatesReplies(const GetUpdatesRepliesRequest& getUpdatesRepliesRequest,
                                                           std::shared_ptr<APIFailureHandable> failureHandler,
                                                           Completion<APIReplies> completion,
                                                           HandlerCompletion handlerCompletion) override;
    // Update and delete are declared with the same four parameters as the fetches, so the
    // provider's forwarding overloads reach them too.
    std::optional<AnyRequestCancellable> updateReply(const UpdateReplyRequest& updateReplyRequest,
                                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                                     Completion<APIReplyActionResult> completion,
                                                     HandlerCompletion handlerCompletion) override;
    std::optional<AnyRequestCancellable> deleteReply(const DeleteReplyRequest& deleteReplyRequest,
                                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                                     Completion<APIReplyActionResult> completion,
                                                     HandlerCompletion handlerCompletion) override;

private:
    // The service's only data member. Every call hands this decoder to executeDecoding, so all
    // calls on one service share it.
    NetworkDecoder decoder_;
};

} // namespace vimble
