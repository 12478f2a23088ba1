/*
 * Checks that NetworkDecoder turns an optional HTTP response into either a decoded model or a
 * NetworkError, and that Encodable's dictionary keeps each member's kind. A failed decode logs one
 * line naming the type, the member path and the reason, never a value. A missing response fails
 * with noData and prints nothing.
 */
#include "Network/Encodable.h"
#include "Network/NetworkDecoder.h"
#include "Persistance/Models/APIMessages.h"
#include "Persistance/Models/APITokens.h"
#include "support/ConsoleCapture.h"

#include <QTimeZone>

using namespace vimble;
using vimble::test::ConsoleCapture;

namespace {

// A 200 answer carrying only the given body, with its two other members left empty.
HttpResponse answer(const QByteArray& body)
{
    return HttpResponse { 200, body, {}, {} };
}

/// A request body with every kind of member.
struct SampleBody {
    qint64 chatId = 0;
    QDateTime since;
    bool notify = false;
    std::optional<QString> content;

    QJsonObject toJson() const
    {
        // The date goes out as milliseconds since 1970, so 1500 ms becomes the number 1500.
        QJsonObject json { { "chatId", chatId }, { "since", encodeDate(since, DateCodingStrategy::millisecondsSince1970) }, { "notify", notify } };
        // An unset content is left out of the object entirely rather than written as null.
        if (content)
            json.insert("content", *content);
        return json;
    }
};

} // namespace

TEST(NetworkDecoder, FailuresMapToNetworkErrorsAndLogNoValues)
{
    NetworkDecoder decoder;
    struct Case {
        const char* name;
        std::optional<HttpResponse> response;
        NetworkError::Kind kind;
        QString line;
    };
    // An empty expected line means the case must print nothing; the token value secret-a appears
    // in no expected line.
    const std::vector<Case> cases {
        { "no response", std::nullopt, NetworkError::Kind::noData, {} },
        { "empty body", answer(""), NetworkError::Kind::badResponseFormat, "Decoding APITokens failed at the document: not JSON" },
        { "not an object", answer("[1]"), NetworkError::Kind::badResponseFormat, "Decoding APITokens failed at the document: wrong type" },
        { "missing member", answer(R"({"accessToken":"secret-a"})"), NetworkError::Kind::badResponseFormat,
          "Decoding APITokens failed at refreshToken: missing" },
        { "wrong type", answer(R"({"accessToken":"secret-a","refreshToken":5})"), NetworkError::Kind::badResponseFormat,
          "Decoding APITokens failed at refreshToken: wrong type" },
    };
    for (const auto& testCase : cases) {
        // One capture per case, so lines from earlier cases don't count.
        ConsoleCapture console;
        auto result = decoder.decode<APITokens>(testCase.response);
        ASSERT_TRUE(std::holds_alternative<NetworkError>(result)) << testCase.name;
        EXPECT_EQ(std::get<NetworkError>(result).kind(), testCase.kind) << testCase.name;
        EXPECT_EQ(console.lines(), testCase.line.isEmpty() ? QStringList() : QStringList { testCase.line }) << testCase.name;
    }
}

TEST(NetworkDecoder, DecodesNestedRecordsWithMillisecondDates)
{
    // The unknown member is ignored and an empty list still decodes; fetchTime 1700000000123 is
    // read as milliseconds in UTC.
    const QByteArray body = R"({"fetchTime": 1700000000123, "messages": [], "unknown": true})";
    auto result = NetworkDecoder().decode<APIMessages>(answer(body));
    ASSERT_TRUE(std::holds_alternative<APIMessages>(result));
    EXPECT_EQ(std::get<APIMessages>(result).fetchTime, QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, QTimeZone::utc()));
}

TEST(Encodable, DictionaryKeepsKindsAndLeavesUnsetOptionalsOut)
{
    // 5'000'000'000 is beyond the 32-bit range, so the check below shows chatId keeps its 64-bit
    // value.
    SampleBody body { 5'000'000'000, QDateTime::fromMSecsSinceEpoch(1500, QTimeZone::utc()), true, std::nullopt };
    QVariantMap parameters = dictionary(body);
    EXPECT_FALSE(parameters.contains("content"));
    EXPECT_EQ(parameters.value("chatId").toLongLong(), 5'000'000'000);
    EXPECT_EQ(parameters.value("since").toDouble(), 1500.0);
    // notify stays a boolean rather than turning into a number.
    EXPECT_EQ(parameters.value("notify").typeId(), QMetaType::Bool);
    body.content = QStringLiteral("hi");
    EXPECT_EQ(dictionary(body).value("content").toString(), QStringLiteral("hi"));
}
