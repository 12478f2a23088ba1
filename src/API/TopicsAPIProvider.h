/*
 * Declares the interface for sending topic calls. It has nine pure virtual operations, each taking
 * a request, a failure handler, a completion typed by the decoded record, and a handler
 * completion. It also has nine non-virtual three-argument forms that forward to them with an empty
 * handler completion. Because only the four-argument forms are virtual, an implementation
 * overrides those, and callers may use either shape. The record differs by call: a topic list for
 * getTopics, updated topics for getUpdateTopics, one topic for create, update and get, a join
 * record for join and leave, and a mute record for mute and unmute.
 */
#pragma once

#include "API/CreateTopicRequest.h"
#include "API/DefaultTopicRequest.h"
#include "API/GetTopicsRequest.h"
#include "API/GetUpdateTopicsRequest.h"
#include "API/JoinTopicRequest.h"
#include "API/UpdateTopicRequest.h"
#include "Persistance/Models/APIJoinedToTopic.h"
#include "Persistance/Models/APIMuteUnmuteTopic.h"
#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APITopics.h"
#include "Persistance/Models/APIUpdatedTopics.h"

#include <functional>
#include <memory>

namespace vimble {

// Only declared here; the interface holds it solely through std::shared_ptr, so its full type is
// not needed.
class APIFailureHandable;

/// The topic calls as the screens make them. A completion runs only with a decoded answer; a
/// failure goes to the failure handler, which runs `handlerCompletion` when it is done, and is
/// dropped without one. A sent call cannot be cancelled.
class TopicsAPIProvider {
public:
    // One completion alias serves every call, parameterised by the record the answer decodes into,
    // so each call's completion differs only in that record type.
    template <class Record>
    using Completion = std::function<void(const Record&)>;
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;

    // Virtual so an implementation can be destroyed through a pointer to this interface.
    virtual ~TopicsAPIProvider() = default;

    // getTopics and getUpdateTopics take their request as std::optional, so they can be called
    // with std::nullopt and no filter; every other call requires a request.
    virtual void getTopics(const std::optional<GetTopicsRequest>& getTopicsRequest,
                           std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopics> completion,
                           HandlerCompletion handlerCompletion) = 0;
    virtual void getUpdateTopics(const std::optional<GetUpdateTopicsRequest>& getUpdateTopicsRequest,
                                 std::shared_ptr<APIFailureHandable> failureHandler,
                                 Completion<APIUpdatedTopics> completion, HandlerCompletion handlerCompletion) = 0;
    virtual void createTopic(const CreateTopicRequest& createTopicRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopic> completion,
                             HandlerCompletion handlerCompletion) = 0;
    virtual void updateTopic(const UpdateTopicRequest& updateTopicRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopic> completion,
                             HandlerCompletion handlerCompletion) = 0;
    // joinTopic takes a JoinTopicRequest, while leaveTopic below reuses the plain
    // DefaultTopicRequest, though both decode to APIJoinedToTopic.
    virtual void joinTopic(const JoinTopicRequest& joinTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                           Completion<APIJoinedToTopic> completion, HandlerCompletion handlerCompletion) = 0;
    virtual void leaveTopic(const DefaultTopicRequest& leaveTopicRequest,
                            std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIJoinedToTopic> completion,
                            HandlerCompletion handlerCompletion) = 0;
    // getTopic, muteTopic and unmuteTopic share DefaultTopicRequest with leaveTopic; only the call
    // chosen tells them apart.
    virtual void getTopic(const DefaultTopicRequest& getTopicRequest,
                          std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopic> completion,
                          HandlerCompletion handlerCompletion) = 0;
    virtual void muteTopic(const DefaultTopicRequest& muteTopicRequest,
                           std::shared_ptr<APIFailureHandable> failureHandler,
                           Completion<APIMuteUnmuteTopic> completion, HandlerCompletion handlerCompletion) = 0;
    // unmuteTopic shares its record type with muteTopic, so a completion cannot tell from the
    // record alone which call answered.
    virtual void unmuteTopic(const DefaultTopicRequest& unmuteTopicRequest,
                             std::shared_ptr<APIFailureHandable> failureHandler,
                             Completion<APIMuteUnmuteTopic> completion, HandlerCompletion handlerCompletion) = 0;

    // Without a handler completion, as the screens call them.
    void getTopics(const std::optional<GetTopicsRequest>& getTopicsRequest,
                   std::shared_ptr<APIFailureHandable> failureHandler, Completion<APITopics> completion)
    {
        // Passes an empty HandlerCompletion ({}) and dispatches virtually to the override. A
        // derived class that declares the four-argument form hides these overloads unless it
        // re-exports them with using.
        getTopics(getTopicsRequest, std::move(failureHandler), std::move(completion), {});
    }
    void getUpdateTopics(const std::optional<GetUpdateTopicsRequest>& getUpdateTopicsRequest,
                         std::shared_ptr<APIFailureHandable> failureHandler, Completion<APIUpdatedTopics> completion)
    {
        getUpdateTopics(getUpdateTopicsRequest, std::move(failureHandler), std::move(completion), {});
    }
    void createTopic(const CreateTopicRequest& createTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APITopic> completion)
    {
        createTopic(createTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void updateTopic(const UpdateTopicRequest& updateTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APITopic> completion)
    {
        updateTopic(updateTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void joinTopic(const JoinTopicRequest& joinTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                   Completion<APIJoinedToTopic> completion)
    {
        joinTopic(joinTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void leaveTopic(const DefaultTopicRequest& leaveTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                    Completion<APIJoinedToTopic> completion)
    {
        leaveTopic(leaveTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void getTopic(const DefaultTopicRequest& getTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                  Completion<APITopic> completion)
    {
        getTopic(getTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void muteTopic(const DefaultTopicRequest& muteTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                   Completion<APIMuteUnmuteTopic> completion)
    {
        muteTopic(muteTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
    void unmuteTopic(const DefaultTopicRequest& unmuteTopicRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                     Completion<APIMuteUnmuteTopic> completion)
    {
        unmuteTopic(unmuteTopicRequest, std::move(failureHandler), std::move(completion), {});
    }
};

} // namespace vimble
