/*
 * Implements each topic call by building the matching TopicsAPI target from the request and
 * handing it to executeDecoding. With it go this service, its decoder_ member, the failure
 * handler, the handler completion and the typed completion. The template argument names the record
 * the answer is decoded into and matches the completion's record type. The methods keep no state
 * of their own; all share decoder_ and the retriable base reached through *this.
 */
#include "API/TopicsAPIService.h"

#include "API/ExecuteDecoding.h"

namespace vimble {

// The optional request goes unchanged to TopicsAPI::getTopics, so an empty filter reaches the
// target as std::nullopt.
void TopicsAPIService::getTopics(const std::optional<GetTopicsRequest>& getTopicsRequest,
                                 std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopics> completion,
                                 HandlerCompletion handlerCompletion)
{
    // executeDecoding takes the handler completion before the completion, the reverse of this
    // method's parameter order, so each call below swaps them when forwarding.
    executeDecoding<APITopics>(*this, decoder_, TopicsAPI::getTopics(getTopicsRequest), std::move(failureHandler),
                               std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::getUpdateTopics(const std::optional<GetUpdateTopicsRequest>& getUpdateTopicsRequest,
                                       std::shared_ptr<APIFailureHandable> failureHandler,
                                       Completion<APIUpdatedTopics> completion, HandlerCompletion handlerCompletion)
{
    // Decodes into APIUpdatedTopics rather than APITopics; the two listing calls differ in both
    // target and record.
    executeDecoding<APIUpdatedTopics>(*this, decoder_, TopicsAPI::getUpdateTopics(getUpdateTopicsRequest),
                                      std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::createTopic(const CreateTopicRequest& createTopicRequest,
                                   std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopic> completion,
                                   HandlerCompletion handlerCompletion)
{
    // createTopic and updateTopic both decode into APITopic; only the target built from the
    // request differs.
    executeDecoding<APITopic>(*this, decoder_, TopicsAPI::createTopic(createTopicRequest), std::move(failureHandler),
                              std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::updateTopic(const UpdateTopicRequest& updateTopicRequest,
                                   std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopic> completion,
                                   HandlerCompletion handlerCompletion)
{
    // The UpdateTopicRequest is serialised by the target, so members left unset are not sent.
    executeDecoding<APITopic>(*this, decoder_, TopicsAPI::updateTopic(updateTopicRequest), std::move(failureHandler),
                              std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::joinTopic(const JoinTopicRequest& joinTopicRequest,
                                 std::shared_ptr<APIFailureHandable> failureHandler,
                                 Completion<APIJoinedToTopic> completion, HandlerCompletion handlerCompletion)
{
    // joinTopic and leaveTopic decode the same APIJoinedToTopic record from different targets.
    executeDecoding<APIJoinedToTopic>(*this, decoder_, TopicsAPI::joinTopic(joinTopicRequest),
                                      std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::leaveTopic(const DefaultTopicRequest& leaveTopicRequest,
                                  std::shared_ptr<APIFailureHandable> failureHandler,
                                  Completion<APIJoinedToTopic> completion, HandlerCompletion handlerCompletion)
{
    executeDecoding<APIJoinedToTopic>(*this, decoder_, TopicsAPI::leaveTopic(leaveTopicRequest),
                                      std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::getTopic(const DefaultTopicRequest& getTopicRequest,
                                std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopic> completion,
                                HandlerCompletion handlerCompletion)
{
    // getTopic reuses APITopic, the record of create and update, so one completion type fits all
    // three.
    executeDecoding<APITopic>(*this, decoder_, TopicsAPI::getTopic(getTopicRequest), std::move(failureHandler),
                              std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::muteTopic(const DefaultTopicRequest& muteTopicRequest,
                                 std::shared_ptr<APIFailureHandable> failureHandler,
                                 Completion<APIMuteUnmuteTopic> completion, HandlerCompletion handlerCompletion)
{
    // muteTopic and unmuteTopic decode the same APIMuteUnmuteTopic record; each call's own target
    // is the only difference.
    executeDecoding<APIMuteUnmuteTopic>(*this, decoder_, TopicsAPI::muteTopic(muteTopicRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void TopicsAPIService::unmuteTopic(const DefaultTopicRequest& unmuteTopicRequest,
                                   std::shared_ptr<APIFailureHandable> failureHandler,
                                   Completion<APIMuteUnmuteTopic> completion, HandlerCompletion handlerCompletion)
{
    // Same flow as muteTopic, with the unmute target.
    executeDecoding<APIMuteUnmuteTopic>(*this, decoder_, TopicsAPI::unmuteTopic(unmuteTopicRequest),
                                        std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

} // namespace vimble
