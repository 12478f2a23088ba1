/*
 * Supplies the URL, path and body for a ReportsAPI value. Both cases use the shared API base URL;
 * the path depends on the held case, and the body is that case's request as JSON.
 */
#include "API/ReportsAPI.h"

#include "Common/AppConstants.h"

namespace vimble {

QUrl ReportsAPI::baseURL() const
{
    return AppConstants::ApiConstants::apiUrl();
}

QString ReportsAPI::path() const
{
    // Every case other than ReportTopic takes the messages path, so a case added to the variant
    // later would land there as well.
    return std::holds_alternative<ReportTopic>(value_) ? QStringLiteral("v1/reports/chats")
                                                        : QStringLiteral("v1/reports/messages");
}

HttpTask ReportsAPI::task() const
{
    // Both request types provide toJson, so one generic lambda covers every case of the variant.
    return HttpTask::json(std::visit([](const auto& call) { return call.request.toJson(); }, value_));
}

} // namespace vimble
