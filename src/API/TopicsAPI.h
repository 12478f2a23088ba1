/*
 * Represents one topic call as a variant of nine case structs, each holding the request that call
 * needs. The list and update reads hold optional requests so they can be made without parameters.
 * Because the constructor is private, the static factories are the only way to build a value.
 * TopicsAPI.cpp switches on the held case to produce the path, method and body.
 */
#pragma once

#include "API/CreateTopicRequest.h"
#include "API/DefaultTopicRequest.h"
#include "API/GetTopicsRequest.h"
#include "API/GetUpdateTopicsRequest.h"
#include "API/JoinTopicRequest.h"
#include "API/UpdateTopicRequest.h"
#include "Network/TargetTypeSettings.h"

#include <optional>
#include <variant>

namespace vimble {

/// The topic calls under "v1/chats". Reads send their parameters in the query, writes as a JSON
/// body, and topic ids travel in the path only.
class TopicsAPI final : public TargetTypeSettings {
public:
    struct GetTopics {
        // When this is unset, the topic list is requested with an empty query.
        std::optional<GetTopicsRequest> request;
    };
    struct GetUpdateTopics {
        std::optional<GetUpdateTopicsRequest> request;
    };
    struct CreateTopic {
        CreateTopicRequest request;
    };
    struct UpdateTopic {
        UpdateTopicRequest request;
    };
    struct JoinTopic {
        JoinTopicRequest request;
    };
    // Leave, get, mute and unmute all carry a DefaultTopicRequest. Only the case type tells them
    // apart, and it selects the path suffix and method.
    struct LeaveTopic {
        DefaultTopicRequest request;
    };
    struct GetTopic {
        DefaultTopicRequest request;
    };
    struct MuteTopic {
        DefaultTopicRequest request;
    };
    struct UnmuteTopic {
        DefaultTopicRequest request;
    };
    using Case = std::variant<GetTopics, GetUpdateTopics, CreateTopic, UpdateTopic, JoinTopic, LeaveTopic, GetTopic,
                              MuteTopic, UnmuteTopic>;

    // Accepts std::nullopt for a call with no query parameters.
    static TopicsAPI getTopics(std::optional<GetTopicsRequest> request)
    {
        return TopicsAPI(GetTopics { std::move(request) });
    }
    static TopicsAPI getUpdateTopics(std::optional<GetUpdateTopicsRequest> request)
    {
        return TopicsAPI(GetUpdateTopics { std::move(request) });
    }
    static TopicsAPI createTopic(CreateTopicRequest request) { return TopicsAPI(CreateTopic { std::move(request) }); }
    static TopicsAPI updateTopic(UpdateTopicRequest request) { return TopicsAPI(UpdateTopic { std::move(request) }); }
    static TopicsAPI joinTopic(JoinTopicRequest request) { return TopicsAPI(JoinTopic { request }); }
    static TopicsAPI leaveTopic(DefaultTopicRequest request) { return TopicsAPI(LeaveTopic { request }); }
    static TopicsAPI getTopic(DefaultTopicRequest request) { return TopicsAPI(GetTopic { request }); }
    static TopicsAPI muteTopic(DefaultTopicRequest request) { return TopicsAPI(MuteTopic { request }); }
    static TopicsAPI unmuteTopic(DefaultTopicRequest request) { return TopicsAPI(UnmuteTopic { request }); }

    // Exposes the held case for callers that need to know which call this is.
    const Case& value() const { return value_; }

    QUrl baseURL() const override;
    QString path() const override;
    HttpMethod method() const override;
    HttpTask task() const override;

private:
    explicit TopicsAPI(Case value)
        : value_(std::move(value))
    {
    }

    // Set once at construction and never changed afterwards.
    Case value_;
};

} // namespace vimble
