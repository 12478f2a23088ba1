/*
 * Describes one report call as a variant over its two cases, each wrapping its request. Because
 * the constructor is private, the static factories are the only way to build a value. The
 * TargetTypeSettings overrides read the held case to produce the URL, path and body, and the
 * method is POST for both cases.
 */
#pragma once

#include "API/ReportMessageRequest.h"
#include "API/ReportTopicRequest.h"
#include "Network/TargetTypeSettings.h"

#include <variant>

namespace vimble {

/// Reports of topics and of messages or replies: JSON POSTs under "v1/reports".
class ReportsAPI final : public TargetTypeSettings {
public:
    struct ReportTopic {
        ReportTopicRequest request;
    };
    struct ReportMessage {
        ReportMessageRequest request;
    };
    using Case = std::variant<ReportTopic, ReportMessage>;

    // Moves the request into the case, so the caller's copy is left in a moved-from state.
    static ReportsAPI reportTopic(ReportTopicRequest request) { return ReportsAPI(ReportTopic { std::move(request) }); }
    static ReportsAPI reportMessage(ReportMessageRequest request)
    {
        return ReportsAPI(ReportMessage { std::move(request) });
    }

    // Exposes the held case for callers that need to tell topic reports from message reports.
    const Case& value() const { return value_; }

    QUrl baseURL() const override;
    QString path() const override;
    HttpMethod method() const override { return HttpMethod::post; }
    HttpTask task() const override;

private:
    explicit ReportsAPI(Case value)
        : value_(std::move(value))
    {
    }

    // Set once at construction and never changed, since there is no setter.
    Case value_;
};

} // namespace vimble
