/*
 * Checks small helpers for optionals, lists, variant lists, strings, bundle information and
 * notifications, each against plain inputs and their edge cases.
 */
#include "Common/FoundationExtensions.h"
#include "Platform/Foundation/Bundle.h"

#include <QJsonObject>

using namespace vimble;

TEST(OptionalExtensions, NilAndTextForms)
{
    // isNil looks at the optional, not its content, so an optional holding a null QString is not
    // nil.
    EXPECT_TRUE(isNil(std::optional<QString>()));
    EXPECT_FALSE(isNil(std::optional<QString>(QString())));

    // An empty optional gives the fallback, or an empty string without one. A held value gives its
    // text, and numbers are formatted as text.
    EXPECT_EQ(stringValue(std::optional<QString>()), QString());
    EXPECT_EQ(stringValue(std::optional<QString>(), QString("fallback")), "fallback");
    EXPECT_EQ(stringValue(std::optional<QString>("text"), QString("fallback")), "text");
    EXPECT_EQ(stringValue(std::optional<QString>("")), "");
    EXPECT_EQ(stringValue(std::optional<int>(42)), "42");
    EXPECT_EQ(stringValue(std::optional<double>(1.5)), "1.5");
}

TEST(ArrayExtensions, ElementAtGivesNoneOutsideTheBounds)
{
    const QList<int> values { 10, 20, 30 };
    // Index -1 and an index equal to the size both give no value instead of reading out of range.
    // The helper works on std::vector as well as QList.
    EXPECT_EQ(elementAt(values, -1), std::nullopt);
    EXPECT_EQ(elementAt(values, 0), 10);
    EXPECT_EQ(elementAt(values, 2), 30);
    EXPECT_EQ(elementAt(values, 3), std::nullopt);
    EXPECT_EQ(elementAt(QList<int>(), 0), std::nullopt);
    EXPECT_EQ(elementAt(std::vector<QString> { "a" }, 0), QString("a"));
}

TEST(SetExtensions, ToArrayKeepsOnlyElementsOfTheRequestedTypeInOrder)
{
    const QVariantList mixed { QString("b"), 1, QString("a"), 2.5 };
    // Entries keep their list order. Strings and 2.5 are not converted to int, and no entry is
    // taken as a QUrl.
    EXPECT_EQ(toArray<QString>(mixed), (QList<QString> { "b", "a" }));
    EXPECT_EQ(toArray<int>(mixed), (QList<int> { 1 }));
    EXPECT_TRUE(toArray<QUrl>(mixed).isEmpty());
}

TEST(StringExtensions, GraphemeCountIsWhatAPersonSeesNotUtf16Units)
{
    const struct {
        QString text;
        int count;
    } cases[] {
        { QString(), 0 },
        { QStringLiteral("abc"), 3 },
        { QStringLiteral("e\u0301"), 1 },                                   // letter and combining accent
        { QStringLiteral("\U0001F44D\U0001F3FD"), 1 },                     // thumbs up with a skin tone
        { QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1 }, // a family joined by ZWJ
        { QStringLiteral("\U0001F1F7\U0001F1FA"), 1 },                     // a flag
        { QStringLiteral("a\r\nb"), 3 },
        { QStringLiteral("\u0451\u0436"), 2 },
    };
    // Counts what a reader sees as characters, so each combining mark, skin-tone modifier, joined
    // family and flag pair makes one. CR LF also counts as one, so a\r\nb is 3.
    for (const auto& c : cases)
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.text.toStdString();
}

TEST(BundleExtensions, InformationEntriesMustHoldTexts)
{
    auto named = Bundle::withInfo({ { "CFBundleName", "Host" }, { "CFBundleShortVersionString", "3.1" } });
    // displayName falls back to CFBundleName when there is no display-name entry.
    EXPECT_EQ(displayName(*named), QString("Host"));
    EXPECT_EQ(bundleName(*named), QString("Host"));
    EXPECT_EQ(versionNumber(*named), QString("3.1"));
    // A missing entry gives no value.
    EXPECT_EQ(buildNumber(*named), std::nullopt);

    auto display = Bundle::withInfo({ { "CFBundleDisplayName", "Shown" }, { "CFBundleName", "Host" } });
    EXPECT_EQ(displayName(*display), QString("Shown"));

    auto numbers = Bundle::withInfo({ { "CFBundleDisplayName", 1 }, { "CFBundleName", 2 } });
    // Entries holding numbers give no value instead of their text, and there is no fallback to the
    // other entry.
    EXPECT_EQ(displayName(*numbers), std::nullopt);
}

TEST(NotificationExtensions, TopicsUpdateReachesObserversOfTheDefaultCenter)
{
    EXPECT_EQ(NotificationNames::needUpdateTopics().rawValue, "Topics.needUpdate");
    int received = 0;
    // The observer is called synchronously inside post, once, and the notification carries no
    // object; observation is held so it stays registered through the post.
    auto observation = NotificationCenter::defaultCenter().observe(
        NotificationNames::needUpdateTopics(), [&](const Notification& notification) {
            EXPECT_FALSE(notification.object.has_value());
            ++received;
        });
    NotificationCenter::defaultCenter().post(NotificationNames::needUpdateTopics());
    EXPECT_EQ(received, 1);
}
