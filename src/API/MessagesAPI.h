/*
 * Defines one message call as a tagged value: each kind of call wraps its request in its own small
 * struct, and Case holds exactly one of them. A MessagesAPI can only be built through its static
 * factories, which pick the alternative. It cannot be changed afterwards. The four
 * TargetTypeSettings overrides read that alternative to describe the HTTP call, and
 * MessagesAPIService sends it through RetriableAPIService<MessagesAPI>.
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
#include "Network/TargetTypeSettings.h"

#include <variant>

namespace vimble {

/// The calls on the messages of one topic, and message likes. Reads send their parameters in
/// the query, writes as a JSON body, and topic and message ids travel in the path, except that
/// a page before or after a message names it as "id" in the query.
class MessagesAPI final : public TargetTypeSettings {
public:
    // Each case struct only wraps a request. Its type, not its contents, is what names the call
    // inside Case.
    struct CreateMessage {
        CreateMessageRequest request;
    };
    // GetFirstMessages and GetLastMessages carry the same request type. Only the wrapper type
    // tells the first page from the last, so merging the two structs would lose which end is asked
    // for.
    struct GetFirstMessages {
        GetMessagesRequest request;
    };
    struct GetLastMessages {
        GetMessagesRequest request;
    };
    // Before and after share GetMessagesBeforeAfterMessageRequest, so the direction lives only in
    // which of these two structs is held.
    struct GetMessagesBeforeMessage {
        GetMessagesBeforeAfterMessageRequest request;
    };
    struct GetMessagesAfterMessage {
        GetMessagesBeforeAfterMessageRequest request;
    };
    struct GetUpdatesMessages {
        GetUpdatesMessagesRequest request;
    };
    struct GetFilteredMessages {
        GetFilteredMessagesRequest request;
    };
    struct UpdateMessage {
        UpdateMessageRequest request;
    };
    struct DeleteMessage {
        DeleteMessageRequest request;
    };
    // Like and unlike share one request type; the alternative chosen decides which of the two is
    // sent.
    struct LikeMessage {
        LikeUnlikeMessageRequest request;
    };
    struct UnlikeMessage {
        LikeUnlikeMessageRequest request;
    };
    using Case = std::variant<CreateMessage, GetFirstMessages, GetLastMessages, GetMessagesBeforeMessage,
                              GetMessagesAfterMessage, GetUpdatesMessages, GetFilteredMessages, UpdateMessage,
                              DeleteMessage, LikeMessage, UnlikeMessage>;

    // The constructor is private, so these factories are the only way to get a MessagesAPI. Each
    // one fills exactly one alternative of Case.
    static MessagesAPI createMessage(CreateMessageRequest request)
    {
        return MessagesAPI(CreateMessage { std::move(request) });
    }
    static MessagesAPI getFirstMessages(GetMessagesRequest request)
    {
        return MessagesAPI(GetFirstMessages { request });
    }
    static MessagesAPI getLastMessages(GetMessagesRequest request) { return MessagesAPI(GetLastMessages { request }); }
    static MessagesAPI getMessagesBeforeMessage(GetMessagesBeforeAfterMessageRequest request)
    {
        return MessagesAPI(GetMessagesBeforeMessage { request });
    }
    static MessagesAPI getMessagesAfterMessage(GetMessagesBeforeAfterMessageRequest request)
    {
        return MessagesAPI(GetMessagesAfterMessage { request });
    }
    static MessagesAPI getUpdatesMessages(GetUpdatesMessagesRequest request)
    {
        return MessagesAPI(GetUpdatesMessages { std::move(request) });
    }
    static MessagesAPI getFilteredMessages(GetFilteredMessagesRequest request)
    {
        return MessagesAPI(GetFilteredMessages { std::move(request) });
    }
    static MessagesAPI updateMessage(UpdateMessageRequest request)
    {
        return MessagesAPI(UpdateMessage { std::move(request) });
    }
    static MessagesAPI deleteMessage(DeleteMessageRequest request) { return MessagesAPI(DeleteMessage { request }); }
    static MessagesAPI likeMessage(LikeUnlikeMessageRequest request) { return MessagesAPI(LikeMessage { request }); }
    static MessagesAPI unlikeMessage(LikeUnlikeMessageRequest request)
    {
        return MessagesAPI(UnlikeMessage { request });
    }

    // Read-only access to the chosen alternative, for std::visit. The reference lives as long as
    // this object.
    const Case& value() const { return value_; }

    // Each override derives its answer from value_ alone, so the same MessagesAPI always describes
    // the same request.
    QUrl baseURL() const override;
    QString path() const override;
    HttpMethod method() const override;
    HttpTask task() const override;

private:
    // Explicit and private so that a Case cannot turn into a MessagesAPI implicitly or outside the
    // factories.
    explicit MessagesAPI(Case value)
        : value_(std::move(value))
    {
    }

    // Set once by the constructor and never reassigned; nothing here can change which call this
    // object stands for.
    Case value_;
};

} // namespace vimble
