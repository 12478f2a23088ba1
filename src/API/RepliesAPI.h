#pragma once

#include "API/CreateReplyRequest.h"
#include "API/DeleteReplyRequest.h"
#include "API/GetRepliesBeforeAfterReplyRequest.h"
#include "API/GetRepliesRequest.h"
#include "API/GetUpdatesRepliesRequest.h"
#include "API/UpdateReplyRequest.h"
#include "Network/TargetTypeSettings.h"

#include <variant>

namespace vimble {

/// The calls on the replies under one message of a topic. Reads send their parameters in the
/// query, writes as a JSON body, and topic, message and reply ids travel in the path, except that
/// a page before or after a reply names it as "id" in the query.
class RepliesAPI final : public TargetTypeSettings {
public:
    struct CreateReply {
        CreateReplyRequest request;
    };
    struct GetFirstReplies {
        GetRepliesRequest request;
    };
    struct GetLastReplies {
        GetRepliesRequest request;
    };
    struct GetRepliesBeforeReply {
        GetRepliesBeforeAfterReplyRequest request;
    };
    struct GetRepliesAfterReply {
        GetRepliesBeforeAfterReplyRequest request;
    };
    struct GetUpdatesReplies {
        GetUpdatesRepliesRequest request;
    };
    struct UpdateReply {
        UpdateReplyRequest request;
    };
    struct DeleteReply {
        DeleteReplyRequest request;
    };
    using Case = std::variant<CreateReply, GetFirstReplies, GetLastReplies, GetRepliesBeforeReply, GetRepliesAfterReply,
                              GetUpdatesReplies, UpdateReply, DeleteReply>;

    static RepliesAPI createReply(CreateReplyRequest request) { return RepliesAPI(CreateReply { std::move(request) }); }
    static RepliesAPI getFirstReplies(GetRepliesRequest request) { return RepliesAPI(GetFirstReplies { request }); }
    static RepliesAPI getLastReplies(GetRepliesRequest request) { return RepliesAPI(GetLastReplies { request }); }
    static RepliesAPI getRepliesBeforeReply(GetRepliesBeforeAfterReplyRequest request)
    {
        return RepliesAPI(GetRepliesBeforeReply { request });
    }
    static RepliesAPI getRepliesAfterReply(GetRepliesBeforeAfterReplyRequest request)
    {
        return RepliesAPI(GetRepliesAfterReply { request });
    }
    static RepliesAPI getUpdatesReplies(GetUpdatesRepliesRequest request)
    {
        return RepliesAPI(GetUpdatesReplies { std::move(request) });
    }
    static RepliesAPI updateReply(UpdateReplyRequest request) { return RepliesAPI(UpdateReply { std::move(request) }); }
    static RepliesAPI deleteReply(DeleteReplyRequest request) { return RepliesAPI(DeleteReply { request }); }

    const Case& value() const { return value_; }

    QUrl baseURL() const override;
    QString path() const override;
    HttpMethod method() const override;
    HttpTask task() const override;

private:
    explicit RepliesAPI(Case value)
        : value_(std::move(value))
    {
    }

    Case value_;
};

} // namespace vimble
