/*
 * Tests registration, token renewal, restore by nickname and device, nickname clashes and what
 * other users can see of a profile, all through ServiceClient. Token expiry is driven through the
 * fixture's clock with `advance()`, and `now()` gives the time the service stamps on records.
 */
#include "ServiceFixture.h"

namespace vimble::test {
namespace {

using AuthTest = ServiceFixture;

// Adds the pairs in the given order; `postForm` sends the result as a URL-encoded form body.
QUrlQuery formOf(std::initializer_list<std::pair<QString, QString>> fields)
{
    QUrlQuery query;
    for (const auto& [key, value] : fields)
        query.addQueryItem(key, value);
    return query;
}

TEST_F(AuthTest, RegistrationGivesANewUserAWorkingTokenPair)
{
    ServiceClient client(baseUrl());
    const auto answer =
        client.postForm("/v1/auth/register", formOf({{"deviceId", "device-1"}, {"platform", "ios"}}));
    ASSERT_EQ(answer.status, 200);
    const QJsonObject user = answer.json().value("user").toObject();
    const QJsonObject tokens = answer.json().value("tokens").toObject();
    EXPECT_FALSE(user.value("uid").toString().isEmpty());
    EXPECT_EQ(user.value("deviceId").toString(), "device-1");
    // The service stamps records with the fixture's clock, so creation time is exactly `now()`.
    EXPECT_EQ(user.value("createdAt").toInteger(), now());
    EXPECT_FALSE(tokens.value("refreshToken").toString().isEmpty());

    // The client holds no token yet, so the profile read is refused.
    EXPECT_EQ(client.get("/v1/auth/user").status, 401);
    client.setToken(tokens.value("accessToken").toString());
    const auto profile = client.get("/v1/auth/user");
    ASSERT_EQ(profile.status, 200);
    EXPECT_EQ(profile.json().value("id").toInteger(), user.value("id").toInteger());

    // A second registration is a different user with a different nickname.
    ServiceClient other(baseUrl());
    const QJsonObject second = other.registerDevice("device-2").value("user").toObject();
    EXPECT_NE(second.value("id").toInteger(), user.value("id").toInteger());
    EXPECT_NE(second.value("uid").toString(), user.value("uid").toString());
}

TEST_F(AuthTest, AnExpiredAccessTokenIsRenewedWithTheRefreshToken)
{
    ServiceClient client(baseUrl());
    // `registerDevice` keeps the new access token in the client, so the reads below are signed in.
    const QJsonObject holder = client.registerDevice("device-1");
    const QString refreshToken = holder.value("tokens").toObject().value("refreshToken").toString();

    // `advance` takes milliseconds: one millisecond short of the lifetime the token still works,
    // and one millisecond later it is refused.
    advance(kTokenLifetimeSeconds * 1000 - 1);
    EXPECT_EQ(client.get("/v1/chats/window").status, 200);
    advance(1);
    EXPECT_EQ(client.get("/v1/chats/window").status, 401);

    const auto renewed = client.postForm("/v1/auth/refresh", formOf({{"refreshToken", refreshToken}}));
    ASSERT_EQ(renewed.status, 200);
    const QString accessToken = renewed.json().value("accessToken").toString();
    EXPECT_FALSE(accessToken.isEmpty());
    // Requests that failed together may all renew with the same refresh token.
    EXPECT_EQ(renewed.json().value("refreshToken").toString(), refreshToken);
    // The same refresh token renews a second time, as the comment above requires.
    EXPECT_EQ(client.postForm("/v1/auth/refresh", formOf({{"refreshToken", refreshToken}})).status, 200);

    client.setToken(accessToken);
    EXPECT_EQ(client.get("/v1/chats/window").status, 200);

    // An unknown refresh token is 403, not the 401 an expired access token gets.
    EXPECT_EQ(client.postForm("/v1/auth/refresh", formOf({{"refreshToken", "unknown"}})).status, 403);
}

TEST_F(AuthTest, RestoreNeedsTheNicknameTogetherWithTheRegisteredDevice)
{
    ServiceClient client(baseUrl());
    const QString uid = client.registerDevice("device-1").value("user").toObject().value("uid").toString();

    struct Case {
        const char* name;
        QString uid;
        QString deviceId;
        int status;
    };
    // Only the pair of a registered nickname and its own device restores; a right nickname with
    // another device, or an unknown nickname, is 403.
    const Case cases[] = {
        {"known user and device", uid, "device-1", 200},
        {"another device", uid, "device-2", 403},
        {"unknown user", "nobody", "device-1", 403},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ServiceClient restorer(baseUrl());
        const auto answer =
            restorer.postForm("/v1/auth/restore", formOf({{"uid", each.uid}, {"deviceId", each.deviceId}}));
        EXPECT_EQ(answer.status, each.status);
        if (each.status == 200) {
            restorer.setToken(answer.json().value("tokens").toObject().value("accessToken").toString());
            // The restored token acts as the original user.
            EXPECT_EQ(restorer.get("/v1/auth/user").json().value("uid").toString(), uid);
        }
    }
}

TEST_F(AuthTest, ANicknameHeldByAnotherUserIsRefused)
{
    auto anna = signedInClient("anna-device");
    auto boris = signedInClient("boris-device");
    ASSERT_EQ(anna->putJson("/v1/auth/user", {{"uid", "Anna"}}).status, 200);

    EXPECT_EQ(boris->putJson("/v1/auth/user", {{"uid", "Anna"}}).status, 409);
    // "anna" clashes with "Anna" too, so the clash check ignores case.
    EXPECT_EQ(boris->putJson("/v1/auth/user", {{"uid", "anna"}}).status, 409);
    // Saving one's own nickname again is no clash.
    const auto again = anna->putJson("/v1/auth/user", {{"uid", "Anna"}, {"firstName", "Anna"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.json().value("firstName").toString(), "Anna");
    // Boris's refused attempts leave his nickname as it was, a generated name starting with
    // "guest_".
    EXPECT_TRUE(boris->get("/v1/auth/user").json().value("uid").toString().startsWith("guest_"));
}

TEST_F(AuthTest, OtherUsersSeeNeitherDeviceNorContactDetails)
{
    auto anna = signedInClient("anna-device");
    ASSERT_EQ(anna->putJson("/v1/auth/user", {{"uid", "anna"}, {"email", "anna@example.org"}}).status, 200);
    const qint64 annaId = anna->get("/v1/auth/user").json().value("id").toInteger();
    auto boris = signedInClient("boris-device");

    // Boris reads Anna's public profile by her numeric id.
    const QJsonObject seen = boris->get(QStringLiteral("/v1/auth/user/%1").arg(annaId)).json();
    EXPECT_EQ(seen.value("uid").toString(), "anna");
    EXPECT_FALSE(seen.contains("deviceId"));
    EXPECT_FALSE(seen.contains("email"));
    // Anna herself still sees her email, so it is only hidden from others.
    EXPECT_EQ(anna->get("/v1/auth/user").json().value("email").toString(), "anna@example.org");
}

} // namespace
} // namespace vimble::test
