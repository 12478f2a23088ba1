/*
 * Checks, one table row per service call, the exact HTTP request the users, reports and files
 * services send to the loopback server. Each row's send lambda starts the call. The shared test
 * waits for its one completion, then inspects the single recorded request: method, path, no query,
 * the auth and time-zone headers, and either a JSON body, one multipart file part, or nothing.
 */
#include "AccountsFixture.h"

#include <QJsonArray>

using namespace vimble;
using namespace vimble::test;

namespace {

struct Part {
    QByteArray content;
    QString contentType;
};

// One row of the table; its name becomes the test-name suffix, so it must stay unique and use only
// letters, digits and underscores.
struct EndpointCase {
    const char* name;
    std::function<void(Services&, Outcome&)> send;
    QByteArray method;
    QString path;
    /// The JSON body; none for a call without a body.
    std::optional<QJsonObject> body;
    /// The one multipart part of an upload.
    std::optional<Part> part;
    // The JSON the loopback server answers with; it must decode into the completion's record type,
    // or the single completion the test waits for never comes.
    QByteArray answer;
};

// Bytes that look like a boundary and hold a NUL must arrive unchanged.
const char jpegBytes[] = "\xff\xd8\xff\r\n--boundary\r\n\0tail";
// sizeof counts the literal's terminating NUL, hence the minus one; the explicit length keeps the
// embedded NUL and the bytes after it, which a plain C-string constructor would cut off.
const QByteArray jpegLike(jpegBytes, sizeof(jpegBytes) - 1);

// Sets every profile member, including the zero avatarId, so the expected JSON proves each member
// is sent and zero values are not dropped.
UpdateProfileRequest everyProfileMember()
{
    return UpdateProfileRequest { .uid = "neo",
                                  .firstName = "Thomas",
                                  .lastName = "Anderson",
                                  .displayName = "Neo",
                                  .email = "neo@example.org",
                                  .phone = "+1 555",
                                  .secondPhone = "+1 556",
                                  .age = 37,
                                  .gender = 1,
                                  .avatarId = 0 };
}

const QJsonObject everyProfileMemberJson { { "uid", "neo" },
                                           { "firstName", "Thomas" },
                                           { "lastName", "Anderson" },
                                           { "displayName", "Neo" },
                                           { "email", "neo@example.org" },
                                           { "phone", "+1 555" },
                                           { "secondPhone", "+1 556" },
                                           { "age", 37 },
                                           { "gender", 1 },
                                           { "avatarId", 0 } };

// Assigns mimeType after building so nullopt can be passed explicitly; a request that leaves
// mimeType at its default is expected to go out as image/jpeg.
UploadFileRequest upload(std::optional<QString> mimeType)
{
    UploadFileRequest request { .file = jpegLike };
    request.mimeType = std::move(mimeType);
    return request;
}

std::vector<EndpointCase> endpointCases()
{
    // A user with id 42 and uid neo, the answer to every call that completes with an APIUser.
    const QByteArray user = userJson(42, "neo");
    const QByteArray reported = R"({"success":true})";
    const QByteArray file = R"({"id":5})";
    // The report rows built from ids alone expect the service to fill in a default content and an
    // empty attachments array, while an explicit nullopt for attachments leaves the key out of the
    // body.
    return {
        { "UpdateProfileWithOnlyTheNickname",
          [](Services& s, Outcome& o) { s.users->updateProfile({ .uid = "neo" }, o.completion<APIUser>()); },
          "PUT", "/v1/auth/user", QJsonObject { { "uid", "neo" } }, {}, user },
        { "UpdateProfileWithEveryMember",
          [](Services& s, Outcome& o) { s.users->updateProfile(everyProfileMember(), o.completion<APIUser>()); },
          "PUT", "/v1/auth/user", everyProfileMemberJson, {}, user },
        { "GetUsersSendsTheProfileBody",
          [](Services& s, Outcome& o) { s.users->getUsers(everyProfileMember(), o.completion<APIUsers>()); },
          "POST", "/v1/auth/users", everyProfileMemberJson, {}, R"({"users":[]})" },
        { "GetProfileByIdInThePathOnly",
          [](Services& s, Outcome& o) { s.users->getProfileById({ .userId = 42 }, o.completion<APIUser>()); },
          "GET", "/v1/auth/user/42", std::nullopt, {}, user },
        { "GetCurrentUserProfile",
          [](Services& s, Outcome& o) { s.users->getCurrentUserProfile(o.completion<APIUser>()); },
          "GET", "/v1/auth/user", std::nullopt, {}, user },
        { "ReportTopicFromItsIdAlone",
          [](Services& s, Outcome& o) { s.reports->reportTopic({ .chatId = 42 }, o.completion<APIReports>()); },
          "POST", "/v1/reports/chats",
          QJsonObject { { "chatId", 42 }, { "content", "bad name" }, { "attachments", QJsonArray() } }, {}, reported },
        { "ReportTopicWithoutAttachments",
          [](Services& s, Outcome& o) {
              s.reports->reportTopic({ .chatId = 42, .content = "spam", .attachments = std::nullopt },
                                     o.completion<APIReports>());
          },
          "POST", "/v1/reports/chats", QJsonObject { { "chatId", 42 }, { "content", "spam" } }, {}, reported },
        { "ReportMessageFromItsIdsAlone",
          [](Services& s, Outcome& o) {
              s.reports->reportMessage({ .chatId = 7, .messageId = 99 }, o.completion<APIReports>());
          },
          "POST", "/v1/reports/messages",
          QJsonObject {
              { "chatId", 7 }, { "messageId", 99 }, { "content", "bad message" }, { "attachments", QJsonArray() } },
          {}, reported },
        { "ReportMessageWithContentAndAttachments",
          [](Services& s, Outcome& o) {
              const QList<qint64> attachments { 3, 4 };
              s.reports->reportMessage({ .chatId = 7, .messageId = 99, .content = "abuse", .attachments = attachments },
                                       o.completion<APIReports>());
          },
          "POST", "/v1/reports/messages",
          QJsonObject {
              { "chatId", 7 }, { "messageId", 99 }, { "content", "abuse" }, { "attachments", QJsonArray { 3, 4 } } },
          {}, reported },
        { "UploadAsJpegByDefault",
          [](Services& s, Outcome& o) { s.files->uploadFile({ .file = jpegLike }, o.completion<APIFile>()); },
          "POST", "/v1/files/upload", std::nullopt, Part { jpegLike, "image/jpeg" }, file },
        { "UploadWithAnotherType",
          [](Services& s, Outcome& o) { s.files->uploadFile(upload("image/png"), o.completion<APIFile>()); },
          "POST", "/v1/files/upload", std::nullopt, Part { jpegLike, "image/png" }, file },
        { "UploadWithoutAType",
          [](Services& s, Outcome& o) { s.files->uploadFile(upload(std::nullopt), o.completion<APIFile>()); },
          "POST", "/v1/files/upload", std::nullopt, Part { jpegLike, "" }, file },
        { "UploadWithATypeThatWouldAddAHeader",
          [](Services& s, Outcome& o) {
              // A type carrying CRLF and a header line must not pass into the part; the row
              // expects application/octet-stream in its place.
              s.files->uploadFile(upload("image/png\r\nContent-Disposition: form-data; name=\"evil\""),
                                  o.completion<APIFile>());
          },
          "POST", "/v1/files/upload", std::nullopt, Part { jpegLike, "application/octet-stream" }, file },
        { "UploadWithATypeWithParameters",
          [](Services& s, Outcome& o) {
              // A type with parameters is also replaced by application/octet-stream, while a bare
              // type such as image/png goes through unchanged.
              s.files->uploadFile(upload("text/html; charset=utf-8"), o.completion<APIFile>());
          },
          "POST", "/v1/files/upload", std::nullopt, Part { jpegLike, "application/octet-stream" }, file },
    };
}

// GoogleTest uses this overload in failure messages, so a row prints as its name rather than as
// raw bytes.
void PrintTo(const EndpointCase& c, std::ostream* os)
{
    *os << c.name;
}

class AccountsEndpointTest : public AccountsFixture, public ::testing::WithParamInterface<EndpointCase> { };

} // namespace

TEST_P(AccountsEndpointTest, SendsWhatTheServiceExpects)
{
    const EndpointCase& c = GetParam();
    server.respond(c.method, c.path, ScriptedReply::json(c.answer));
    Outcome outcome;

    c.send(services, outcome);

    // Waiting for exactly one completion also ensures the request reached the server before its
    // record is read.
    ASSERT_TRUE(waitUntil([&] { return outcome.completions == 1; }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& sent = requests[0];
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.path, c.path);
    // Parameters such as userId belong in the path; neither the parsed query nor the raw target
    // may carry any.
    EXPECT_TRUE(sent.query.isEmpty());
    EXPECT_FALSE(sent.target.contains('?'));
    EXPECT_EQ(sent.header("authtoken"), "access-1");
    EXPECT_EQ(sent.header("Timezone"), "Europe/Moscow");

    if (c.body) {
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        // Compares parsed documents, so whitespace and key order do not matter; the raw body is
        // printed on failure.
        EXPECT_EQ(QJsonDocument::fromJson(sent.body), QJsonDocument(*c.body)) << sent.body.toStdString();
    } else if (!c.part) {
        EXPECT_TRUE(sent.body.isEmpty());
        EXPECT_FALSE(sent.hasHeader("Content-Type"));
    }

    if (c.part) {
        EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // Exactly one part, named file with file name file, whose type and bytes match the row;
        // ASSERT stops before an absent part is indexed.
        ASSERT_EQ(sent.parts.size(), 1);
        EXPECT_EQ(sent.parts[0].name, "file");
        EXPECT_EQ(sent.parts[0].fileName, "file");
        EXPECT_EQ(sent.parts[0].contentType, c.part->contentType);
        EXPECT_EQ(sent.parts[0].content, c.part->content);
    } else {
        EXPECT_TRUE(sent.parts.isEmpty());
    }
}

// Uses each row's name as the instance suffix, so a failure reports which call broke.
INSTANTIATE_TEST_SUITE_P(Accounts, AccountsEndpointTest, ::testing::ValuesIn(endpointCases()),
                         [](const auto& info) { return std::string(info.param.name); });
