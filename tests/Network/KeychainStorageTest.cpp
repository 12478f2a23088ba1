/*
 * Checks that TokenStorage and UserDeviceStorage keep each item in the keychain as a JSON object
 * under its own account name, and how saving, loading and removing behave. The fixture builds one
 * chain per test: an InMemoryKeychainBackend owned by KeychainAccess, a KeyChain over that access,
 * and both storages sharing the one KeyChain. The raw backend pointer lets tests read and plant
 * items directly.
 */
#include "Network/KeyChain.h"
#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Platform/Keychain/InMemoryKeychainBackend.h"
#include "Platform/Keychain/KeychainAccess.h"

#include "support/ConsoleCapture.h"

#include <gtest/gtest.h>

using namespace vimble;
using namespace vimble::test;

namespace {

class KeychainStorageTest : public ::testing::Test {
protected:
    KeychainStorageTest()
    {
        auto owned = std::make_unique<InMemoryKeychainBackend>();
        // The pointer is taken before ownership moves into KeychainAccess, so it stays valid as
        // long as access lives; each later member borrows the one built before it.
        backend = owned.get();
        access = std::make_unique<KeychainAccess>(std::move(owned));
        keyChain = std::make_unique<KeyChain>(*access);
        tokens = std::make_unique<TokenStorage>(*keyChain);
        identity = std::make_unique<UserDeviceStorage>(*keyChain);
    }

    InMemoryKeychainBackend* backend = nullptr;
    std::unique_ptr<KeychainAccess> access;
    std::unique_ptr<KeyChain> keyChain;
    std::unique_ptr<TokenStorage> tokens;
    std::unique_ptr<UserDeviceStorage> identity;
};

} // namespace

TEST_F(KeychainStorageTest, ItemsAreJsonObjectsUnderTheirAccount)
{
    tokens->save({ "a+b/c=" }, Token::refresh);
    identity->save({ "" }, UserDeviceData::uid);
    identity->save({ "DEVICE" }, UserDeviceData::deviceId);

    EXPECT_EQ(backend->read("refresh").data, R"({"value":"a+b/c="})");
    EXPECT_EQ(backend->read("deviceId").data, R"({"value":"DEVICE"})");
    EXPECT_EQ(tokens->load(Token::refresh), TokenModel { "a+b/c=" });
    // An empty uid is stored and read back as an empty value, not as absent.
    EXPECT_EQ(identity->load(UserDeviceData::uid), UserDeviceModel { "" });
}

TEST_F(KeychainStorageTest, SavingTwiceKeepsOneItemWithTheSecondValue)
{
    tokens->save({ "old" }, Token::access);
    tokens->save({ "new" }, Token::access);

    EXPECT_EQ(tokens->load(Token::access), TokenModel { "new" });
    // A single item shows the second save replaced the first under the same account.
    EXPECT_EQ(backend->count(), 1);
}

TEST_F(KeychainStorageTest, MissingAndUnreadableItemsLoadAsNone)
{
    // Three ways to be unreadable: not JSON, a non-string value, and an array instead of an
    // object; push is never written.
    backend->write("access", "not json");
    backend->write("refresh", R"({"value":7})");
    backend->write("uid", R"(["value"])");

    EXPECT_EQ(tokens->load(Token::push), std::nullopt);
    EXPECT_EQ(tokens->load(Token::access), std::nullopt);
    EXPECT_EQ(tokens->load(Token::refresh), std::nullopt);
    EXPECT_EQ(identity->load(UserDeviceData::uid), std::nullopt);
    EXPECT_EQ(identity->load(UserDeviceData::deviceId), std::nullopt);
}

TEST_F(KeychainStorageTest, RemovePrintsTheStatusAndNothingSecret)
{
    identity->save({ "user-secret" }, UserDeviceData::uid);
    ConsoleCapture console;

    identity->remove({ "user-secret" }, UserDeviceData::uid);
    tokens->remove({ "token-secret" }, Token::access);

    // Each remove prints only its status, one line per call, and no saved value appears; the
    // second remove finds nothing stored under access.
    EXPECT_EQ(console.lines(), QStringList({ "0", "-25300" }));
    EXPECT_EQ(identity->load(UserDeviceData::uid), std::nullopt);
}
