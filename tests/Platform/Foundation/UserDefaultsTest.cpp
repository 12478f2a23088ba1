/*
 * Tests UserDefaults, a key-value store kept in a JSON file. Typed setters and getters cover
 * integers, dates, bytes and strings. Reopening the file must give back every kind exactly, and
 * the file must be readable and writable by its owner alone. A getter asked for a value of another
 * kind returns nullopt. Removal persists. A file that is not JSON, or holds an entry it cannot
 * read, opens empty and is written over by the next set.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <filesystem>

using namespace vimble;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // The config folder does not exist yet, so the first save has to create it for the reopen to
    // find the values.
    QString path() const { return directory.filePath(QStringLiteral("config/UserDefaults.json")); }
    QTemporaryDir directory;
};

// A UTC instant with 123 milliseconds, so the round trip must keep the milliseconds and the zone.
const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, QTimeZone::utc());

} // namespace

TEST_F(UserDefaultsTest, EveryKindSurvivesReopeningInAnOwnerOnlyFile)
{
    {
        // The inner scope destroys the store before the permission check and the reopen, which
        // expect the values already on disk.
        UserDefaults defaults(path());
        // The largest qint64 cannot be held exactly by a double, so this checks the stored integer
        // keeps every digit.
        defaults.set(QStringLiteral("big"), std::numeric_limits<qint64>::max());
        defaults.set(QStringLiteral("negative"), qint64(-3));
        defaults.set(QStringLiteral("when"), instant);
        // Eight bytes, including a zero and JSON braces, must come back byte for byte. The "bad
        // base64" case below shows data entries are stored as base64 text.
        defaults.set(QStringLiteral("bytes"), QByteArray("\x00\x01{json}", 8));
        defaults.set(QStringLiteral("text"), QStringLiteral("Привет"));
    }
    EXPECT_EQ(std::filesystem::status(path().toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    UserDefaults reopened(path());
    EXPECT_EQ(reopened.integer(QStringLiteral("big")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(reopened.integer(QStringLiteral("negative")), -3);
    EXPECT_EQ(reopened.date(QStringLiteral("when")), instant);
    EXPECT_EQ(reopened.data(QStringLiteral("bytes")), QByteArray("\x00\x01{json}", 8));
    EXPECT_EQ(reopened.string(QStringLiteral("text")), QStringLiteral("Привет"));
}

TEST_F(UserDefaultsTest, ValueOfAnotherKindReadsAsAbsent)
{
    UserDefaults defaults;
    defaults.set(QStringLiteral("id"), QStringLiteral("42"));
    defaults.set(QStringLiteral("time"), qint64(5));
    // Each getter returns only a value of its own kind: the string "42" is not an integer, and the
    // integer 5 is not a date.
    EXPECT_EQ(defaults.integer(QStringLiteral("id")), std::nullopt);
    EXPECT_EQ(defaults.date(QStringLiteral("time")), std::nullopt);
    EXPECT_EQ(defaults.data(QStringLiteral("id")), std::nullopt);
    EXPECT_EQ(defaults.string(QStringLiteral("missing")), std::nullopt);
}

TEST_F(UserDefaultsTest, RemovalPersistsAndUnreadableEntriesOrFilesStartEmpty)
{
    {
        UserDefaults defaults(path());
        defaults.set(QStringLiteral("gone"), qint64(1));
        defaults.set(QStringLiteral("kept"), qint64(2));
        defaults.remove(QStringLiteral("gone"));
    }
    EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("gone")), std::nullopt);
    EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("kept")), 2);

    struct Case {
        const char* name;
        QByteArray file;
    };
    // Each file is hand-written in the store's layout, key to {kind: value}. The store must open
    // each one with no value for "n", then write a file the next instance reads. A fractional
    // number under "integer" counts as unreadable, not as a rounded value.
    const std::vector<Case> cases {
        { "not JSON", "{{{" },
        { "fractional integer", R"({"n":{"integer":1.5}})" },
        { "unknown kind", R"({"n":{"float":1}})" },
        { "bad base64", R"({"n":{"data":"%%%"}})" },
    };
    for (const auto& testCase : cases) {
        QFile file(path());
        // Truncate so a shorter case does not keep bytes from the longer one before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(testCase.file);
        file.close();
        UserDefaults defaults(path());
        EXPECT_EQ(defaults.value(QStringLiteral("n")), std::nullopt) << testCase.name;
        defaults.set(QStringLiteral("after"), qint64(1));
        EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("after")), 1) << testCase.name;
    }
}
