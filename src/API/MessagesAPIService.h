/*
 * Implements MessagesAPIProvider on top of RetriableAPIService<MessagesAPI>, which supplies the
 * sending. Each override builds a MessagesAPI and passes it with the single decoder_ member to
 * executeDecoding. The using declarations re-expose the provider's three-argument overloads.
 * Without them, declaring the overrides would hide those overloads on a MessagesAPIService. A
 * caller can therefore use either form, and the short form reaches these overrides through virtual
 * dispatch.
 */
#pragma once

#include "API/MessagesAPI.h"
#include "API/MessagesAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"

namespace vimble {

/// Sends the message calls of one screen. It keeps nothing of the answers; the screen stores them.
class MessagesAPIService final : public MessagesAPIProvider, public RetriableAPIService<MessagesAPI> {
public:
    // Redeclaring the provider's aliases makes Completion and HandlerCompletion name the
    // provider's types in this class, even if the other base declares members with the same names.
    template <class Record>
    using Completion = MessagesAPIProvider::Completion<Record>;
    using HandlerCompletion = MessagesAPIProvider::HandlerCompletion;

    /// Over the shared network manager.
    MessagesAPIService() = default;
    // Sends through the given manager instead of the shared one. Explicit, so a NetworkManager
    // does not silently convert into a service.
    explicit MessagesAPIService(NetworkManager& networkManager)
        : RetriableAPIService<MessagesAPI>(networkManager)
    {
    }

    using MessagesAPIProvider::createMessage;
    using MessagesAPIProvider::deleteMessage;
    using MessagesAPIProvider::getFilteredMessages;
    using MessagesAPIProvider::getFirstMessages;
    using MessagesAPIProvider::getLastMessages;
    using MessagesAPIProvider::getMessagesAfterMessage;
    using MessagesAPIProvider::getMessagesBeforeMessage;
    using MessagesAPIProvider::getUpdatesMessages;
    using MessagesAPIProvider::likeMessage;
    using MessagesAPIProvider::unlikeMessage;
    using MessagesAPIProvider::updateMessage;

    // Overrides the creation virtual; like it, this returns no handle.
    void createMessage(const CreateMessageRequest& createMessageRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessage> completion,
                       HandlerCompletion handlerCompletion) override;
    // Each override keeps the virtual's exact parameter list. Any change there stops `override`
    // from matching and fails to compile.
    std::optional<AnyRequestCancellable> getFirstMessages(const GetMessagesRequest& getFirstMessagesRequest,
                                                          std::shared_ptr<APIFailureHandable> failureHandler,
                                                          Completion<APIMessages> completion,
                                                          HandlerCompletion handlerCompletion) override;
    // Last-page override, with the same shape as the first page.
    std::optional<AnyRequestCancellable> getLastMessages(const GetMessagesRequest& getLastMessagesRequest,
                                                         std::shared_ptr<APIFailureHandable> failureHandler,
                                                         Completion<APIMessages> completion,
                                                         HandlerCompletion handlerCompletion) override;
    // Before-page override.
    std::optional<AnyRequestCancellable>
    getMessagesBeforeMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesBeforeMessageRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                             HandlerCompletion handlerCompletion) override;
    // After-page override.
    std::optional<AnyRequestCancellable>
    getMessagesAfterMessage(const GetMessagesBeforeAfterMessageRequest& getMessagesAfterMessageRequest,
                            std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                            HandlerCompletion handlerCompletion) override;
    // Updates override, decoding APIMessages.
    std::optional<AnyRequestCancellable> getUpdatesMessages(const GetUpdatesMessagesRequest& getUpdatesMessagesRequest,
                                                            std::shared_ptr<APIFailureHandable> failureHandler,
                                                            Completion<APIMessages> completion,
                                                            HandlerCompletion handlerCompletion) override;
    // Filtered-read override, decoding APIMessages.
    std::optional<AnyRequestCancellable>
    getFilteredMessages(const GetFilteredMessagesRequest& getFilteredMessagesRequest,
                        std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIMessages> completion,
                        HandlerCompletion handlerCompletion) override;
    // The write overrides decode APIMessageActionResult.
    std::optional<AnyRequestCancellable> updateMessage(const UpdateMessageRequest& updateMessageRequest,
                                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                                       Completion<APIMessageActionResult> completion,
                                                       HandlerCompletion handlerCompletion) override;
    // Delete override.
    std::optional<AnyRequestCancellable> deleteMessage(const DeleteMessageRequest& deleteMessageRequest,
                                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                                       Completion<APIMessageActionResult> completion,
                                                       HandlerCompletion handlerCompletion) override;
    // Like override.
    std::optional<AnyRequestCancellable> likeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                                     std::shared_ptr<APIFailureHandable> failureHandler,
                                                     Completion<APIMessageActionResult> completion,
                                                     HandlerCompletion handlerCompletion) override;
    // Unlike override.
    std::optional<AnyRequestCancellable> unlikeMessage(const LikeUnlikeMessageRequest& likeUnlikeMessageRequest,
                                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                                       Completion<APIMessageActionResult> completion,
                                                       HandlerCompletion handlerCompletion) override;

private:
    // Default-constructed with the service and handed to executeDecoding by every call, so all
    // calls of one service share it.
    NetworkDecoder decoder_;
};

} // namespace vimble
