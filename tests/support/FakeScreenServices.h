#pragma once

#include "API/TopicsAPIProvider.h"
#include "Common/NetworkError.h"
#include "Network/APIFailureHandable.h"
#include "Network/AuthAPIProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vimble::test {

/// One call a fake service received, answered when the test says so.
template <class Request, class Answer>
struct PendingCall {
    Request request;
    std::shared_ptr<APIFailureHandable> failureHandler;
    std::function<void(const Answer&)> completion;

    void succeed(const Answer& answer) const { completion(answer); }
    /// As the service reports a failure that cannot be sent again.
    void fail(const NetworkError& error) const
    {
        if (failureHandler)
            failureHandler->handleError(error, {}, {});
    }
};

/// The topic calls a screen makes, kept until the test answers them; `log` names them in order.
class FakeTopicsAPI final : public TopicsAPIProvider {
public:
    using TopicsAPIProvider::getTopics;
    using TopicsAPIProvider::getUpdateTopics;

    void getTopics(const std::optional<GetTopicsRequest>& request, std::shared_ptr<APIFailureHandable> handler,
                   Completion<APITopics> completion, HandlerCompletion) override
    {
        pages.push_back({ request.value_or(GetTopicsRequest {}), handler, completion });
        log.push_back(request && request->joined ? "page(subscribed)" : "page(all)");
    }
    void getUpdateTopics(const std::optional<GetUpdateTopicsRequest>& request,
                         std::shared_ptr<APIFailureHandable> handler, Completion<APIUpdatedTopics> completion,
                         HandlerCompletion) override
    {
        updates.push_back({ request.value_or(GetUpdateTopicsRequest {}), handler, completion });
        log.push_back(request && request->joined ? "update(subscribed)" : "update(all)");
    }
    void createTopic(const CreateTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                     Completion<APITopic> completion, HandlerCompletion) override
    {
        creates.push_back({ request, handler, completion });
        log.push_back("create");
    }
    void updateTopic(const UpdateTopicRequest&, std::shared_ptr<APIFailureHandable>, Completion<APITopic>,
                     HandlerCompletion) override
    {
    }
    void joinTopic(const JoinTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                   Completion<APIJoinedToTopic> completion, HandlerCompletion) override
    {
        joins.push_back({ request, handler, completion });
        log.push_back("join(" + std::to_string(request.id) + ")");
    }
    void leaveTopic(const DefaultTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                    Completion<APIJoinedToTopic> completion, HandlerCompletion) override
    {
        leaves.push_back({ request, handler, completion });
        log.push_back("leave(" + std::to_string(request.id) + ")");
    }
    void getTopic(const DefaultTopicRequest&, std::shared_ptr<APIFailureHandable>, Completion<APITopic>,
                  HandlerCompletion) override
    {
    }
    void muteTopic(const DefaultTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                   Completion<APIMuteUnmuteTopic> completion, HandlerCompletion) override
    {
        mutes.push_back({ request, handler, completion });
        log.push_back("mute(" + std::to_string(request.id) + ")");
    }
    void unmuteTopic(const DefaultTopicRequest& request, std::shared_ptr<APIFailureHandable> handler,
                     Completion<APIMuteUnmuteTopic> completion, HandlerCompletion) override
    {
        unmutes.push_back({ request, handler, completion });
        log.push_back("unmute(" + std::to_string(request.id) + ")");
    }

    std::vector<PendingCall<GetTopicsRequest, APITopics>> pages;
    std::vector<PendingCall<GetUpdateTopicsRequest, APIUpdatedTopics>> updates;
    std::vector<PendingCall<CreateTopicRequest, APITopic>> creates;
    std::vector<PendingCall<JoinTopicRequest, APIJoinedToTopic>> joins;
    std::vector<PendingCall<DefaultTopicRequest, APIJoinedToTopic>> leaves;
    std::vector<PendingCall<DefaultTopicRequest, APIMuteUnmuteTopic>> mutes;
    std::vector<PendingCall<DefaultTopicRequest, APIMuteUnmuteTopic>> unmutes;
    std::vector<std::string> log;
};

/// The session calls, kept until the test answers them; a token refresh is only counted.
class FakeAuthAPI final : public AuthAPIProvider {
public:
    using AuthAPIProvider::register_;

    void register_(const RegisterRequest& request, std::shared_ptr<APIFailureHandable> handler,
                   AccountHolderCompletion completion, HandlerCompletion) override
    {
        registrations.push_back({ request, handler, completion });
    }
    void restore(const RestoreRequest&, std::shared_ptr<APIFailureHandable>, AccountHolderCompletion,
                 HandlerCompletion) override
    {
    }
    void refreshToken(const RefreshTokenRequest&, std::shared_ptr<APIFailureHandable>, TokensCompletion) override
    {
        ++refreshes;
    }

    std::vector<PendingCall<RegisterRequest, APIAccountHolder>> registrations;
    int refreshes = 0;
};

} // namespace vimble::test
