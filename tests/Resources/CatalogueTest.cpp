/*
 * Checks the generated resource catalogue R against what is shipped under the resource root.
 * String entries must match the keys of both the en and ru tables and resolve by locale, with en
 * as fallback. Colour and image entries must match the shipped assets one to one. Constants are
 * made once and share one bundle, and cell layouts share names with reuse identifiers. Tables make
 * cells only from layouts whose root has the expected type.
 */
#include "Common/AppConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/StringsTable.h"
#include "Platform/Ui/TableView.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Profile/ProfileITextInputTableCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Presentation/TopicSettings/TopicEditTableCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"
#include "Resources/R.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <thread>

using namespace vimble;

namespace {

// Qt resource path that every entry's bundle is expected to point at.
const QString kRoot = QStringLiteral(":/vimble");

QStringList macroKeys()
{
    QStringList keys;
// Expands once per key in the X-macro list, turning each key name into a string.
#define VIMBLE_KEY(key) keys << QStringLiteral(#key);
    VIMBLE_STRING_KEYS(VIMBLE_KEY)
#undef VIMBLE_KEY
    return keys;
}

// A missing or unreadable table gives an empty hash, so key comparisons fail instead of crashing.
QHash<QString, QString> shippedTable(const char* language)
{
    return StringsTable::load(kRoot + u'/' + QLatin1String(language) + QStringLiteral(".lproj/Localizable.strings"))
        .value_or(QHash<QString, QString>());
}

// Sets make comparisons order-free but collapse duplicates, so separate counts below still catch a
// repeated name.
std::set<QString> sorted(const QStringList& list)
{
    return { list.begin(), list.end() };
}

} // namespace

TEST(Catalogue, StringEntriesAreExactlyTheKeysOfBothTables)
{
    const std::set<QString> keys = sorted(macroKeys());
    // One hundred distinct keys; the set equality then requires each table to hold exactly these.
    EXPECT_EQ(keys.size(), 100u);
    EXPECT_EQ(keys, sorted(shippedTable("en").keys()));
    EXPECT_EQ(keys, sorted(shippedTable("ru").keys()));
}

TEST(Catalogue, EveryStringEntryAndAccessorReadsTheShippedTables)
{
    const auto en = shippedTable("en");
    const auto ru = shippedTable("ru");
    const auto hosting = Bundle::atPath(kRoot);
    // Every entry must resolve per locale: ru-RU falls back to ru, while de and an empty list fall
    // back to en; the default lookup must equal the bundle's own and differ from the bare key.
    auto check = [&](const StringEntry& entry, const QString& key) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(entry->key(), key);
        EXPECT_EQ(entry->tableName(), QStringLiteral("Localizable"));
        EXPECT_EQ(entry->bundle()->path(), kRoot);
        EXPECT_EQ(entry->locales(), (QStringList { QStringLiteral("en"), QStringLiteral("ru") }));
        EXPECT_EQ(entry->comment(), std::nullopt);

        EXPECT_EQ(entry(), hosting->localizedString(key));
        EXPECT_NE(entry(), key);
        EXPECT_EQ(entry(QStringList { QStringLiteral("ru-RU") }), ru.value(key));
        EXPECT_EQ(entry(QStringList { QStringLiteral("en") }), en.value(key));
        EXPECT_EQ(entry(QStringList { QStringLiteral("de") }), en.value(key));
        EXPECT_EQ(entry(QStringList {}), en.value(key));
    };
#define VIMBLE_CHECK(key) check(R::string::localizable::key, QStringLiteral(#key));
    VIMBLE_STRING_KEYS(VIMBLE_CHECK)
#undef VIMBLE_CHECK
}

TEST(Catalogue, EveryColourEntryNamesAShippedColourAndNothingElseIsShipped)
{
    QFile file(kRoot + QStringLiteral("/Assets/colors.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject shipped = QJsonDocument::fromJson(file.readAll()).object();
    QStringList names;
    auto check = [&](const ColorEntry& entry, const char* asset) {
        SCOPED_TRACE(asset);
        EXPECT_EQ(entry->name(), QString::fromLatin1(asset));
        EXPECT_EQ(entry->bundle()->path(), kRoot);
        const auto color = entry();
        ASSERT_TRUE(color.has_value());
        EXPECT_TRUE(color->isValid());
        names << QString::fromLatin1(asset);
    };
#define VIMBLE_CHECK(entry, asset) check(R::color::vimbleColors::entry, asset);
    VIMBLE_COLOR_ASSETS(VIMBLE_CHECK)
#undef VIMBLE_CHECK
    EXPECT_EQ(sorted(names), sorted(shipped.keys()));
    EXPECT_EQ(names.size(), 13);
}

TEST(Catalogue, EveryImageEntryLoadsAndTheOnlyExtraDrawingIsNoTopics)
{
    // noTopics is seeded first because its drawing ships without a catalogue entry; the 36 then
    // counts it plus every entry.
    QStringList names { QStringLiteral("noTopics") };
    auto check = [&](const ImageEntry& entry, const char* asset) {
        SCOPED_TRACE(asset);
        EXPECT_EQ(entry->name(), QString::fromLatin1(asset));
        EXPECT_EQ(entry->bundle()->path(), kRoot);
        const auto image = entry();
        ASSERT_TRUE(image.has_value());
        EXPECT_FALSE(image->pixmap(QSize(32, 32)).isNull());
        names << QString::fromLatin1(asset);
    };
#define VIMBLE_CHECK(entry, asset) check(R::image::entry, asset);
    VIMBLE_IMAGE_ASSETS(VIMBLE_CHECK)
#undef VIMBLE_CHECK
    QStringList files = QDir(kRoot + QStringLiteral("/Assets/images")).entryList({ QStringLiteral("*.svg") }, QDir::Files);
    // Drops the ".svg" suffix so file names compare with asset names.
    for (QString& file : files)
        file.chop(4);
    EXPECT_EQ(names.size(), 36);
    EXPECT_EQ(sorted(names), sorted(files));
}

// Each constant is first read from two threads racing, then read again; all three reads must give
// the same object address.
TEST(Catalogue, ConstantsAreMadeOnceAndShareTheLibrarysBundle)
{
    // Each kind of constant, read from two threads at once and then again, gives one value.
    const std::vector<std::function<const void*()>> kinds {
        [] { return static_cast<const void*>(&*R::color::vimbleColors::grayAplha); },
        [] { return static_cast<const void*>(&*R::image::bell); },
        [] { return static_cast<const void*>(&*R::string::localizable::vimble_name); },
        [] { return static_cast<const void*>(&*R::nib::topicsView); },
        [] { return static_cast<const void*>(&*R::reuseIdentifier::topicTableCell); },
    };
    for (const auto& value : kinds) {
        // Both threads are joined before the slots are read, so the writes are visible to this
        // thread.
        const void* seen[2] = {};
        std::thread first([&] { seen[0] = value(); });
        std::thread second([&] { seen[1] = value(); });
        first.join();
        second.join();
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(value(), seen[0]);
    }

    // The bundle is compared by pointer, so these entries must share one bundle object rather than
    // equal copies.
    const auto bundle = R::nib::topicsView->bundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->identifier(), AppConstants::bundleIdentifier());
    EXPECT_EQ(R::image::bell->bundle(), bundle);
    EXPECT_EQ(R::string::localizable::vimble_name->bundle(), bundle);
}

TEST(Catalogue, CellLayoutsShareTheirNameWithTheirReuseIdentifier)
{
    auto check = [](const auto& nib, const auto& reuseIdentifier, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nib->name(), QString::fromLatin1(name));
        EXPECT_EQ(nib->identifier(), QString::fromLatin1(name));
        EXPECT_EQ(reuseIdentifier->identifier(), QString::fromLatin1(name));
    };
    check(R::nib::messageTableCell, R::reuseIdentifier::messageTableCell, "MessageTableCell");
    check(R::nib::profileITextInputTableCell, R::reuseIdentifier::profileITextInputTableCell, "ProfileITextInputTableCell");
    check(R::nib::profileTopicNotificationTableCell, R::reuseIdentifier::profileTopicNotificationTableCell,
          "ProfileTopicNotificationTableCell");
    check(R::nib::topicEditTableCell, R::reuseIdentifier::topicEditTableCell, "TopicEditTableCell");
    check(R::nib::topicSettingsTableCell, R::reuseIdentifier::topicSettingsTableCell, "TopicSettingsTableCell");
    check(R::nib::topicTableCell, R::reuseIdentifier::topicTableCell, "TopicTableCell");
}

// Each call must build a separate widget, returned in its own unique_ptr.
TEST(Catalogue, EachStubIsANewView)
{
    std::unique_ptr<StubView> first = R::nib::stubView(nullptr);
    std::unique_ptr<StubView> second = R::nib::stubView(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
}

TEST(Catalogue, ATableMakesItsCellsFromARegisteredCellLayout)
{
    TableView table;
    table.registerCell(*R::nib::topicEditTableCell);
    const QString& identifier = R::reuseIdentifier::topicEditTableCell->identifier();

    // Two dequeues for different rows must give distinct cells, each parented to the viewport and
    // carrying the layout's widgets.
    auto* cell = qobject_cast<TopicEditTableCell*>(table.dequeueReusableCell(identifier, { 0, 0 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), identifier);
    EXPECT_EQ(cell->parentWidget(), table.viewport());
    EXPECT_NE(cell->findChild<QWidget*>(QStringLiteral("takePhotoButton")), nullptr) << "the layout's content came along";
    auto* second = qobject_cast<TopicEditTableCell*>(table.dequeueReusableCell(identifier, { 0, 1 }));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, cell);

    // A layout whose top-level widget is another cell makes none, so a provider's cast stays safe.
    const CellNibRef<TopicTableCell> mistyped(R::nib::topicEditTableCell->bundle(), QStringLiteral("TopicEditTableCell"));
    table.registerCell(mistyped);
    EXPECT_EQ(table.dequeueReusableCell(QStringLiteral("TopicEditTableCell"), { 0, 0 }), nullptr);
}

TEST(Catalogue, ALayoutOfAnotherRootTypeGivesNothing)
{
    // The descriptor names a layout whose top-level widget is a plain widget, not a cell.
    const NibRef<TopicTableCell> mistyped(R::nib::topicsView->bundle(), QStringLiteral("TopicsView"));
    // Asking for a cell root from a layout whose root is a plain widget yields null; the correctly
    // typed descriptor for the same layout is non-empty, so the null comes from the type and not a
    // missing layout.
    EXPECT_EQ(mistyped.firstView(nullptr), nullptr);
    EXPECT_FALSE(R::nib::topicsView().isEmpty());
}
