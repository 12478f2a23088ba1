/*
 * Declares the concrete topic service, which joins the TopicsAPIProvider interface to a
 * RetriableAPIService over TopicsAPI targets. It overrides the nine four-argument calls, and its
 * own NetworkDecoder is passed by the .cpp to every one of them. It can be built with a given
 * NetworkManager reference or default-constructed.
 */
#pragma once

#include "API/TopicsAPI.h"
#include "API/TopicsAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"

namespace vimble {

/// Sends the topic calls of one screen. It keeps nothing of the answers; the screen stores them.
class TopicsAPIService final : public TopicsAPIProvider, public RetriableAPIService<TopicsAPI> {
public:
    // Re-exports the interface's aliases so the override signatures below spell the same types as
    // the base's pure virtuals.
    template <class Record>
    using Completion = TopicsAPIProvider::Completion<Record>;
    using HandlerCompletion = TopicsAPIProvider::HandlerCompletion;

    /// Over the shared network manager.
    TopicsAPIService() = default;
    // Hands the manager by reference to the retriable base; explicit so a NetworkManager never
    // converts to a service implicitly.
    explicit TopicsAPIService(NetworkManager& networkManager)
        : RetriableAPIService<TopicsAPI>(networkManager)
    {
    }

    using TopicsAPIProvider::createTopic;
    using TopicsAPIProvider::getTopic;
    using TopicsAPIProvider::getTopics;
    using TopicsAPIProvider::getUpdateTopics;
    using TopicsAPIProvider::joinTopic;
    using TopicsAPIProvider::leaveTopic;
    using TopicsAPIProvider::muteTopic;
    using TopicsAPIProvider::unmuteTopic;
    using TopicsAPIProvider::updateTopic;

    // The using declarations above are needed: declaring these overrides would otherwise hide the
    // base's three-argument forms for calls made directly on a TopicsAPIService.
    void getTopics(const std::optional<GetTopicsRequest>& getTopicsRequest,
                   std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopics> completion,
                   HandlerCompletion handlerCompletion) override;
    void getUpdateTopics(const std::optional<GetUpdateTopicsRequest>& getUpdateTopicsRequest,
                         std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIUpdatedTopics> completion,
                         HandlerCompletion handlerCompletion) override;
    void createTopic(const CreateTopicRequest& createTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APITopic> completion, HandlerCompletion handlerCompletion) override;
    void updateTopic(const UpdateTopicRequest& updateTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APITopic> completion, HandlerCompletion handlerCompletion) override;
    void joinTopic(const JoinTopicRequest& joinTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                   Completion<APIJoinedToTopic> completion, HandlerCompletion handlerCompletion) override;
    void leaveTopic(const DefaultTopicRequest& leaveTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                    Completion<APIJoinedToTopic> completion, HandlerCompletion handlerCompletion) override;
    void getTopic(const DefaultTopicRequest& getTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                  Completion<APITopic> completion, HandlerCompletion handlerCompletion) override;
    void muteTopic(const DefaultTopicRequest& muteTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                   Completion<APIMuteUnmuteTopic> completion, HandlerCompletion handlerCompletion) override;
    void unmuteTopic(const DefaultTopicRequest& unmuteTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APIMuteUnmuteTopic> completion, HandlerCompletion handlerCompletion) override;

private:
    // One decoder for every call on this service, handed by the .cpp to executeDecoding for each
    // answer.
    NetworkDecoder decoder_;
};

} // namespace vimble
