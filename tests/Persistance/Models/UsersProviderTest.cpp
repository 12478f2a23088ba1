/*
 * Tests how user records decode and encode and how UsersProvider upserts users. The decoding tests
 * check required members, optionals, integer ranges and unknown members, and that a list, an
 * account holder or a file fails as a whole with the path of the first bad member. The encoding
 * test checks that reset optionals are left out and that a record survives a round trip. The store
 * tests cover which fields a second update replaces or keeps, that ids above 32 bits do not
 * collide, and that updateAll skips any entry older than the stored row while still writing the
 * rest of the answer.
 */
#include "ModelTestSupport.h"

#include "Persistance/Models/APIAccountHolder.h"
#include "Persistance/Models/APIFile.h"
#include "Persistance/Models/APIUsers.h"
#include "Persistance/Models/UserRole.h"
#include "Persistance/Models/UsersProvider.h"

using namespace vimble;
using namespace vimble::test;

namespace {

// The id is above 2^32, createdAt has a fraction, and "extra" is an unknown array member. The
// record is still expected to decode.
QJsonObject userJson()
{
    return QJsonDocument::fromJson(R"({
        "id": 5000000001, "updatedAt": 1700000000000, "createdAt": 1600000000000.75, "uid": "u-1",
        "deviceId": "D-1", "firstName": "Ann", "lastName": "Lee", "displayName": "annie", "email": "a@b.c",
        "phone": "1", "secondPhone": "2", "avatar": "https://x/a.png", "avatarId": 77, "role": 1, "extra": [1]
    })").object();
}

// Positional fields: id, updatedAt 2000, createdAt 1000, uid, deviceId, two name parts,
// displayName, email, two phones, avatar, avatarId 77 and role 2.
APIUser fullUser(qint64 id)
{
    return APIUser { id, ms(2000), ms(1000), QStringLiteral("uid"), QStringLiteral("device"), QStringLiteral("F"),
                     QStringLiteral("L"), QStringLiteral("nick"), QStringLiteral("e"), QStringLiteral("p"), QStringLiteral("p2"),
                     QStringLiteral("https://x/a.png"), 77, 2 };
}

} // namespace

TEST(UserRecords, DecodeStrictlyAndIgnoreUnknownMembers)
{
    const APIUser user = decodedOrFail<APIUser>(QJsonDocument(userJson()).toJson());
    EXPECT_EQ(user.id, 5'000'000'001);
    EXPECT_EQ(user.createdAt, ms(1'600'000'000'001)); // fractions round to the nearest millisecond
    EXPECT_EQ(user.avatarId, 77);
    EXPECT_EQ(user.displayName, QStringLiteral("annie"));
    // Only these five members are required; every other member may be missing or null.
    expectRequiredMembers<APIUser>(userJson(), { "id", "updatedAt", "createdAt", "uid", "role" });

    const APIUser sparse = decodedOrFail<APIUser>(mutated(userJson(), { { "displayName", QJsonValue::Null }, { "avatarId", std::nullopt } }));
    EXPECT_EQ(sparse.displayName, std::nullopt);
    EXPECT_EQ(sparse.avatarId, std::nullopt);

    // Each wrong value fails at its own key. 1.5 is not an integer, false is not a string, and
    // 1e19 exceeds the largest qint64 (about 9.22e18), so it fails instead of wrapping.
    for (const Mutation& wrong : std::vector<Mutation> { { "avatarId", QJsonValue(1.5) }, { "email", QJsonValue(false) }, { "id", QJsonValue(1e19) } }) {
        auto result = decodeJson<APIUser>(mutated(userJson(), wrong));
        ASSERT_TRUE(std::holds_alternative<DecodingError>(result)) << wrong.key.toStdString();
        EXPECT_EQ(std::get<DecodingError>(result).path, wrong.key);
    }
    // The role member decodes any integer and keeps 7 as it is. Mapping it to UserRole is a
    // separate step, which gives none for 7 and moderator for 1.
    EXPECT_EQ(decodedOrFail<APIUser>(mutated(userJson(), { "role", QJsonValue(7) })).role, 7);
    EXPECT_EQ(userRoleFromRawValue(7), std::nullopt);
    EXPECT_EQ(userRoleFromRawValue(1), UserRole::moderator);
}

TEST(UserRecords, ListsHoldersAndFilesFailAsAWhole)
{
    EXPECT_TRUE(decodedOrFail<APIUsers>(R"({"users":[]})").users.isEmpty());
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIUsers>("{}")), (DecodingError { DecodingError::Kind::missing, "users" }));
    // The first user is valid and the second has only an id, so the whole list fails at
    // users[1].updatedAt and no partial list is returned.
    const QByteArray badSecond = "{\"users\":[" + QJsonDocument(userJson()).toJson() + ",{\"id\":1}]}";
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIUsers>(badSecond)).path, QStringLiteral("users[1].updatedAt"));

    const QByteArray holder = "{\"user\":" + QJsonDocument(userJson()).toJson() + ",\"tokens\":{\"accessToken\":\"a\",\"refreshToken\":\"r\"}}";
    EXPECT_EQ(decodedOrFail<APIAccountHolder>(holder).tokens.refreshToken, QStringLiteral("r"));
    const QByteArray noTokens = "{\"user\":" + QJsonDocument(userJson()).toJson() + "}";
    // tokens is required in an account holder.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIAccountHolder>(noTokens)).path, QStringLiteral("tokens"));
    // Both parts are faulty here, and the error reported is the user's: user.id is missing.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIAccountHolder>(R"({"user":{},"tokens":{"accessToken":"a"}})")).path,
              QStringLiteral("user.id"));

    EXPECT_EQ(decodedOrFail<APIFile>(R"({"id": 12})").id, 12);
    // A string "12" is rejected for the integer id, with no conversion from text.
    EXPECT_EQ(std::get<DecodingError>(decodeJson<APIFile>(R"({"id": "12"})")).kind, DecodingError::Kind::typeMismatch);
}

TEST(UserRecords, EncodeWritesOptionalsOnlyWhenSetAndRoundTrips)
{
    APIUser user = fullUser(5'000'000'001);
    user.email.reset();
    // toJson leaves out optionals that are reset, so no email key is written. Dates are written as
    // milliseconds, so createdAt ms(1000) becomes 1000.0.
    const QJsonObject json = user.toJson();
    EXPECT_FALSE(json.contains(QStringLiteral("email")));
    EXPECT_EQ(json.value(QStringLiteral("createdAt")).toDouble(), 1000.0);
    // Decoding the encoded form gives back a record equal to the original, including the reset
    // email.
    EXPECT_EQ(decodedOrFail<APIUser>(QJsonDocument(json).toJson()), user);

    const APIAccountHolder holder { user, { QStringLiteral("a"), QStringLiteral("r") } };
    EXPECT_EQ(decodedOrFail<APIAccountHolder>(QJsonDocument(holder.toJson()).toJson()), holder);
}

using UsersProviderTest = ModelStoreTest;

TEST_F(UsersProviderTest, UpsertRules)
{
    UsersProvider provider;
    provider.update(fullUser(1), storage);
    // Second update of id 1: three optionals reset, role 7, which has no UserRole, and a new uid.
    APIUser second = fullUser(1);
    second.displayName.reset();
    second.email.reset();
    second.avatarId.reset();
    second.role = 7;
    second.uid = QStringLiteral("uid-2");
    provider.update(second, storage);

    // The row keeps createdAt 1000 from the first write, and the upsert did not add a second row.
    const User user = *stored<User>(1);
    EXPECT_EQ(count<User>(), 1);
    EXPECT_EQ(user.uid, QStringLiteral("uid-2"));
    EXPECT_EQ(user.displayName, std::nullopt); // absent optionals clear
    EXPECT_EQ(user.email, std::nullopt);
    EXPECT_EQ(user.avatarId, 77); // an absent avatar id keeps the stored one
    EXPECT_EQ(user.role, 7);
    EXPECT_EQ(user.createdAt, ms(1000));
    EXPECT_EQ(user.deviceId, std::nullopt); // never stored
}

TEST_F(UsersProviderTest, IdsBeyondThirtyTwoBitsStayApart)
{
    UsersProvider provider;
    provider.update(fullUser(1), storage);
    // Id 2^32+1 = 4294967297 shares its low 32 bits with id 1. Two rows show that the ids are not
    // truncated.
    provider.update(fullUser((qint64(1) << 32) + 1), storage);
    EXPECT_EQ(count<User>(), 2);
    EXPECT_TRUE(stored<User>((qint64(1) << 32) + 1).has_value());
}

TEST_F(UsersProviderTest, AnAnswerOlderThanTheStoredUserLeavesItAsItIs)
{
    const auto named = [](qint64 id, qint64 changedAt, const char* nickname) {
        APIUser user = fullUser(id);
        user.updatedAt = ms(changedAt);
        user.uid = QString::fromLatin1(nickname);
        return user;
    };
    struct Case {
        const char* name;
        QList<APIUser> answer;
        // Expected uid of user 1 after the answer is applied.
        const char* stored;
    };
    // User 1 is stored as "now", last changed at 2000.
    const std::vector<Case> cases {
        { "older", { named(1, 1000, "before") }, "now" },
        { "as old", { named(1, 2000, "same time") }, "same time" },
        { "newer", { named(1, 3000, "after") }, "after" },
        { "older then newer in one list", { named(1, 1000, "before"), named(1, 3000, "after") }, "after" },
        { "newer then older in one list", { named(1, 3000, "after"), named(1, 2500, "between") }, "after" },
    };
    UsersProvider provider;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets user 1 straight through StoreContext to uid "now" at updatedAt 2000, so
        // no case sees what the previous one wrote.
        storage.moc()->performAndWait([](StoreContext& context) {
            context.upsert(QStringLiteral("User"), 1, { StoreValue::text(QStringLiteral("uid"), QStringLiteral("now")),
                                                      StoreValue::date(QStringLiteral("updatedAt"), ms(2000)) });
        });
        // Another user in the same answer is written whatever user 1's fate.
        QList<APIUser> answer = c.answer;
        answer.append(named(2, 10, "other"));
        // updateAll applies the list in order, comparing each entry with the row as stored at that
        // moment. In the last case 3000 is written first; 2500 is then older than the stored 3000
        // and is skipped. An equal time of 2000 is applied.
        provider.updateAll(answer, storage);
        EXPECT_EQ(stored<User>(1)->uid, QString::fromLatin1(c.stored));
        EXPECT_EQ(stored<User>(2)->uid, QStringLiteral("other"));
    }
}
