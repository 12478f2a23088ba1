/*
 * Files user reports about topics and about single messages or replies. Both routes validate the
 * body, check that the target exists for the viewer, flag it as reported for that viewer, and then
 * store a report row with the attachment ids as compact JSON text.
 */
#include "devservice/ReportRoutes.h"

#include "devservice/FieldReader.h"
#include "devservice/Router.h"
#include "devservice/ServiceContext.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vimble::devservice {

namespace {

using Access = Router::Access;
using Presence = FieldReader::Presence;

// Turns the optional id list into compact JSON, so absent attachments are stored as [] and ids 3
// and 7 as [3,7].
QString attachmentsText(const std::optional<QList<qint64>>& attachments)
{
    QJsonArray array;
    for (qint64 id : attachments.value_or(QList<qint64>()))
        array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

void installReportRoutes(Router& router, ServiceContext& context)
{
    router.post("/v1/reports/chats", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto chatId = in.integer("chatId");
        const auto content = in.text("content");
        const auto attachments = in.integers("attachments", Presence::Optional);
        if (!in.ok())
            return exchange.fail(400, in.error());
        // A topic that chat() does not return for the viewer answers 404 before anything is
        // written.
        if (!context.chats.chat(exchange.viewer, *chatId))
            return exchange.fail(404, QStringLiteral("no such topic"));
        // The member flag is set before the report row is added, and both writes happen in the
        // request's one transaction.
        context.chats.setMember(exchange.viewer, *chatId, MemberFlag::Reported, true, exchange.now);
        context.chats.addReport(exchange.viewer, *chatId, std::nullopt, *content, attachmentsText(attachments),
                                exchange.now);
        exchange.json({{"success", true}});
    });

    // Replies are reported here too, under their own id as the message id.
    router.post("/v1/reports/messages", Access::SignedIn, [&context](Exchange& exchange) {
        auto in = FieldReader::json(exchange.request);
        const auto chatId = in.integer("chatId");
        const auto messageId = in.integer("messageId");
        const auto content = in.text("content");
        const auto attachments = in.integers("attachments", Presence::Optional);
        if (!in.ok())
            return exchange.fail(400, in.error());
        const auto item = context.chats.item(exchange.viewer, *messageId);
        // Only the item's topic is checked against the body here; its deleted flag is not looked
        // at.
        if (!item || item->chatId != *chatId)
            return exchange.fail(404, QStringLiteral("no such message"));
        context.chats.markReported(exchange.viewer, item->id, exchange.now);
        context.chats.addReport(exchange.viewer, *chatId, item->id, *content, attachmentsText(attachments),
                                exchange.now);
        exchange.json({{"success", true}});
    });
}

} // namespace vimble::devservice
