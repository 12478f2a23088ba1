#include "Network/AccountUid.h"
#include "Network/KeyChain.h"
#include "Network/UserDeviceStorage.h"
#include "Platform/Keychain/KeychainAccess.h"

#include "support/FakeAccounts.h"
#include "support/ScriptedKeychainBackend.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vimble;
using namespace vimble::test;

namespace {

constexpr qint64 kHolder = 42;

/// One answer that carries users: the account holder's record as of `minute`, or another's.
struct Answer {
    QString uid;
    qint64 minute;
    /// The answer of a nickname change itself.
    bool change = false;
    qint64 id = kHolder;
};

struct Case {
    const char* name;
    /// The keychain's state before the answers: it holds "uid" = "old" unless told otherwise.
    std::function<void(ScriptedKeychainBackend&)> keychainBefore;
    std::vector<Answer> answers;
    /// What this run reads as the user id afterwards, and what the keychain holds once it opens
    /// and takes what was kept; none for no item.
    std::optional<QString> readsNow;
    std::optional<QString> storedAtLast;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class AccountUidTest : public ::testing::TestWithParam<Case> { };

} // namespace

TEST_P(AccountUidTest, TheStoredUserIdFollowsTheNewestRecordOfTheAccountHolder)
{
    const Case& c = GetParam();
    auto* keychain = new ScriptedKeychainBackend();
    keychain->items.write("uid", KeyChain::encodeValue("old"));
    KeychainAccess access { std::unique_ptr<KeychainBackend>(keychain) };
    KeyChain keyChain { access };
    UserDeviceStorage identity { keyChain };
    FakeAccountHolder holder;
    holder.id = kHolder;
    if (c.keychainBefore)
        c.keychainBefore(*keychain);

    for (const Answer& answer : c.answers) {
        APIUser user;
        user.id = answer.id;
        user.uid = answer.uid;
        user.updatedAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000 + answer.minute * 60'000, QTimeZone::utc());
        APIUser other;
        other.id = 7;
        other.uid = QStringLiteral("someone");
        keepAccountUid({ other, user }, identity, holder, answer.change);
    }

    const KeychainRead<UserDeviceModel> read = identity.load(UserDeviceData::uid);
    EXPECT_EQ(read ? std::optional(read->value) : std::nullopt, c.readsNow);
    keychain->heal();
    access.writeKept();
    const KeychainLookup stored = keychain->items.read("uid");
    EXPECT_EQ(stored.status == KeychainStatus::success ? KeyChain::decodeValue(stored.data) : std::nullopt, c.storedAtLast);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AccountUidTest,
    ::testing::ValuesIn(std::vector<Case> {
        { "a change stores its id", {}, { { "new", 2, true } }, "new", "new" },
        // A later run whose keychain never took the change: the service's id is the truth.
        { "an answer after a change the keychain missed", {}, { { "new", 2 } }, "new", "new" },
        { "an answer from before the change", {}, { { "new", 2, true }, { "old", 1 } }, "new", "new" },
        { "an answer as old as the change but with the old id", {}, { { "new", 2, true }, { "old", 2 } }, "new", "new" },
        { "an answer newer than the change", {}, { { "new", 2, true }, { "newer", 3 } }, "newer", "newer" },
        { "a change the locked keyring refuses is kept for this run and stored once it opens",
          [](ScriptedKeychainBackend& keychain) { keychain.fail(KeychainStatus::interactionNotAllowed); },
          { { "new", 2, true } }, "new", "new" },
        { "a second change replaces the first one kept, whatever comes late",
          [](ScriptedKeychainBackend& keychain) { keychain.fail(KeychainStatus::interactionNotAllowed); },
          { { "new", 2, true }, { "newer", 3, true }, { "new", 2 }, { "old", 1 } }, "newer", "newer" },
        // Nothing is written over an id the keychain cannot tell now, nor one forgotten at a logout.
        { "an id that cannot be read",
          [](ScriptedKeychainBackend& keychain) {
              keychain.fail(KeychainStatus::interactionNotAllowed, ScriptedKeychainBackend::reads);
          },
          { { "new", 2 } }, std::nullopt, "old" },
        { "no id stored", [](ScriptedKeychainBackend& keychain) { keychain.items.remove("uid"); }, { { "new", 2 } },
          std::nullopt, std::nullopt },
        { "another member's record", {}, { { "new", 2, false, 7 } }, "old", "old" },
    }));
