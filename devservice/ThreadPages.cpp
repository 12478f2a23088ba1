/*
 * Builds the five paged read routes shared by a topic's messages and a message's replies. install
 * registers one signed-in GET route per suffix under the given base. Each route reads its query
 * fields into a PageQuery through readQuery, lets the caller's locate callback find the chat and
 * parent ids, and runs the matching store call through runQuery. It answers with the fetch time,
 * the list made by the caller's render callback and, on request, the items' authors.
 */
#include "devservice/ThreadPages.h"

#include "devservice/Authors.h"
#include "devservice/FieldReader.h"
#include "devservice/Router.h"
#include "devservice/ServiceContext.h"

#include <limits>

namespace vimble::devservice {

namespace {

using Access = Router::Access;


// First and After page forward from a pivot id, Last and Before page backward, and Updates asks
// for changed items instead of a page.
enum class Kind { First, Last, Before, After, Updates };

// Only the fields the kind reads are set; the rest keep their zero defaults.
struct PageQuery {
    Kind kind = Kind::First;
    qint64 pivot = 0;
    qint64 limit = 0;
    qint64 time = 0;
    qint64 startId = 0;
    qint64 endId = 0;
};

PageQuery readQuery(FieldReader& in, Kind kind)
{
    PageQuery query{kind};
    switch (kind) {
    case Kind::First:
        query.limit = in.integer("limit").value_or(0);
        break;
    case Kind::Last:
        // The largest qint64 as pivot makes the backward page in runQuery begin above every id.
        query.pivot = std::numeric_limits<qint64>::max();
        query.limit = in.integer("limit").value_or(0);
        break;
    case Kind::Before:
    case Kind::After:
        query.pivot = in.integer("id").value_or(0);
        query.limit = in.integer("limit").value_or(0);
        break;
    case Kind::Updates:
        query.time = in.millis("time").value_or(0);
        query.startId = in.integer("startId").value_or(0);
        query.endId = in.integer("endId").value_or(0);
        break;
    }
    // Caps every kind's limit, e.g. limit=500 becomes kMaximumPageSize when that is smaller.
    // Updates never reads a limit, so its limit stays 0.
    query.limit = std::min(query.limit, kMaximumPageSize);
    return query;
}

std::vector<ItemRow> runQuery(ServiceContext& context, qint64 viewer, const PageQuery& query, qint64 chatId,
                              qint64 parentId)
{
    switch (query.kind) {
    case Kind::First:
    case Kind::After:
        return context.chats.page(viewer, chatId, parentId, PageDirection::After, query.pivot, query.limit);
    case Kind::Last:
    case Kind::Before:
        return context.chats.page(viewer, chatId, parentId, PageDirection::Before, query.pivot, query.limit);
    case Kind::Updates:
        return context.chats.changedBetween(viewer, chatId, parentId, query.time, query.startId, query.endId);
    }
    // Reached only when kind holds a value outside the enum; the answer is then an empty list.
    return {};
}

} // namespace

void ThreadPages::install(Router& router, ServiceContext& context, const QByteArray& base, const char* listKey,
                          Locate locate, Render render)
{
    // Each suffix becomes its own route under base, e.g. base plus "/last" reads the newest page.
    const std::pair<const char*, Kind> routes[] = {
        {"/first", Kind::First}, {"/last", Kind::Last},       {"/before", Kind::Before},
        {"/after", Kind::After}, {"/updates", Kind::Updates},
    };
    for (const auto& [suffix, kind] : routes) {
        router.get((base + suffix).constData(), Access::SignedIn,
                   [&context, kind = kind, listKey, locate, render](Exchange& exchange) {
                       auto in = FieldReader::query(exchange.request);
                       const PageQuery query = readQuery(in, kind);
                       const bool authors = in.flag("authors").value_or(false);
                       // Every field is read before this check, so a bad field answers 400 before
                       // any lookup runs.
                       if (!in.ok())
                           return exchange.fail(400, in.error());
                       qint64 chatId = 0;
                       qint64 parentId = 0;
                       // When locate fails it has already written its answer, so the handler only
                       // returns.
                       if (!locate(context, exchange, chatId, parentId))
                           return;
                       const auto items = runQuery(context, exchange.viewer, query, chatId, parentId);
                       QJsonObject answer{{"fetchTime", exchange.now},
                                          {QLatin1String(listKey), render(context, items)}};
                       // Author ids are collected in item order, and a repeated author is listed
                       // once per item.
                       if (authors) {
                           std::vector<qint64> ids;
                           for (const auto& item : items)
                               ids.push_back(item.authorId);
                           answer.insert("authors", authorsOf(context, ids, exchange.viewer));
                       }
                       exchange.json(answer);
                   });
    }
}

} // namespace vimble::devservice
