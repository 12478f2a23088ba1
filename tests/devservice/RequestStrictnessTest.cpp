/*
 * Sends malformed, mistyped or wrongly encoded bodies and query strings, each expected to get 400;
 * a final well-formed query must still get 200, which shows the service keeps answering after the
 * refusals.
 */
#include "ServiceFixture.h"

namespace vimble::test {
namespace {

using RequestStrictnessTest = ServiceFixture;

TEST_F(RequestStrictnessTest, MalformedOrMistypedRequestsGet400AndTheServiceCarriesOn)
{
    auto client = signedInClient();
    const qint64 topic = client->postJson("/v1/chats", {{"title", "t"}}).json().value("id").toInteger();
    const QString messages = QStringLiteral("/v1/chats/%1/messages").arg(topic);

    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        QByteArray body;
        QByteArray mediaType;
    };
    // Covers broken JSON, a non-object body, values of the wrong type, JSON sent under a form
    // media type, a form missing a field, a form endpoint sent JSON, an empty nickname and a flag
    // given as text.
    const Case cases[] = {
        {"body is not JSON", "POST", messages + "/", "{\"type\": \"text\",", "application/json"},
        {"body is a JSON array", "POST", messages + "/", "[]", "application/json"},
        {"content is a number", "POST", messages + "/", R"({"type":"text","content":5})", "application/json"},
        {"content is null", "POST", messages + "/", R"({"type":"text","content":null})", "application/json"},
        {"JSON sent as a form", "POST", messages + "/", R"({"type":"text","content":"x"})",
         "application/x-www-form-urlencoded"},
        {"itemId has a fraction", "POST", "/v1/likes/likeMessage", R"({"itemId":1.5})", "application/json"},
        {"itemId is a string", "POST", "/v1/likes/likeMessage", R"({"itemId":"1"})", "application/json"},
        {"attachments hold text", "POST", "/v1/reports/chats",
         QStringLiteral(R"({"chatId":%1,"content":"c","attachments":["x"]})").arg(topic).toUtf8(),
         "application/json"},
        {"register without platform", "POST", "/v1/auth/register", "deviceId=d", "application/x-www-form-urlencoded"},
        {"register as JSON", "POST", "/v1/auth/register", R"({"deviceId":"d","platform":"ios"})", "application/json"},
        {"empty nickname", "PUT", "/v1/auth/user", R"({"uid":""})", "application/json"},
        {"join with admin as text", "POST", QStringLiteral("/v1/chats/%1/join").arg(topic), R"({"admin":"yes"})",
         "application/json"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(client->send(each.method, each.path, each.body, each.mediaType).status, 400);
    }

    // Full targets with their query strings: bad numbers, missing or duplicated parameters,
    // unknown filter values and words where a boolean is expected.
    const std::pair<const char*, QString> queries[] = {
        {"limit is not a number", messages + "/first?limit=ten"},
        {"limit is negative", messages + "/first?limit=-1"},
        {"limit is missing", messages + "/last"},
        {"authors as a digit", messages + "/first?limit=5&authors=1"},
        {"pivot missing", messages + "/before?limit=5"},
        {"time is text", messages + "/updates?time=yesterday&startId=1&endId=2"},
        {"unknown window filter", messages + "/window?filter=Likes&limit=5&offset=0"},
        {"limit given twice", messages + "/first?limit=5&limit=6"},
        {"joined as a word", "/v1/chats/window?joined=yes"},
    };
    for (const auto& [name, target] : queries) {
        SCOPED_TRACE(name);
        // Resolving against the base URL splits each target into path and query, because `get`
        // takes them separately; the duplicate `limit` survives in the QUrlQuery.
        const QUrl url = baseUrl().resolved(QUrl(target));
        EXPECT_EQ(client->get(url.path(), QUrlQuery(url.query())).status, 400);
    }

    // "true" is accepted where "1" was refused, so boolean parameters must be given as words.
    EXPECT_EQ(client->get(messages + "/first", QUrlQuery("limit=5&authors=true")).status, 200);
}

} // namespace
} // namespace vimble::test
