/*
 * Tests how LocaleSelection picks the localisation folder that supplies one strings table in a
 * bundle. Given the preferred language list, localeBundle returns that folder's bundle and a
 * locale named after the folder. The cases show the search order: the preferred languages first,
 * then a Base folder holding the table, then the development language from Info.json, and finally
 * the hosting bundle's own table with the supplied fallback locale. localizedText looks a key up
 * only in the chosen table and returns the key itself when it isn't there.
 */
#include "Platform/Foundation/Bundle.h"
#include "Resources/LocaleSelection.h"
#include "support/FixtureBundle.h"

#include <QDir>
#include <QFile>

using namespace vimble;

namespace {

// A folder counts as holding this table when it has Localizable.strings or, as a test shows,
// Localizable.stringsdict.
const QString kTable = QStringLiteral("Localizable");

// Passed as a function pointer; its identifier appears in a result only when no folder is chosen.
Locale fallbackLocale()
{
    return Locale(QStringLiteral("fallback"));
}

// preferred is the language list in order of preference; folder and locale are the expected folder
// name and locale identifier.
struct SelectionCase {
    const char* label;
    QStringList preferred;
    const char* folder;
    const char* locale;
};

void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << c.label;
}

// English and Russian tables, an empty Base folder and English as the development language.
class LocaleSelectionTest : public ::testing::Test {
protected:
    // The ru table lacks only_en, which lets the text test show that lookups stay within the
    // chosen table. Base.lproj is created empty, so it never holds the table unless a test writes
    // one.
    LocaleSelectionTest()
    {
        fixture.write(QStringLiteral("Info.json"), R"({ "CFBundleDevelopmentRegion": "en" })")
            .write(QStringLiteral("en.lproj/Localizable.strings"), R"("greeting" = "Hello"; "only_en" = "English only";)")
            .write(QStringLiteral("ru.lproj/Localizable.strings"), R"("greeting" = "Привет";)")
            .folder(QStringLiteral("Base.lproj"));
    }

    // Last path component of the chosen bundle's path, e.g. en.lproj.
    static QString folderOf(const LocaleSelection::Result& result)
    {
        return QDir(result.bundle->path()).dirName();
    }

    FixtureBundle fixture;
};

class LocaleSelectionCases : public LocaleSelectionTest, public ::testing::WithParamInterface<SelectionCase> { };

} // namespace

TEST_P(LocaleSelectionCases, PicksTheFolderOfTheFirstPreferredLanguage)
{
    const SelectionCase& c = GetParam();
    const auto result = LocaleSelection::localeBundle(fixture.bundle(), kTable, c.preferred, &fallbackLocale);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(folderOf(*result), QString::fromUtf8(c.folder));
    EXPECT_EQ(result->locale.identifier(), QString::fromUtf8(c.locale));
}

// en-US matches the en folder by language and ends the search, so ru is never reached; ru_RU shows
// the underscore form is matched by language too; a preference shaped like a path matches no
// folder, so the development language en is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleSelectionCases,
    ::testing::Values(
        SelectionCase { "regionalVariantFallsToItsLanguageAndLaterLanguagesPlayNoPart", { "en-US", "ru" }, "en.lproj", "en" },
        SelectionCase { "exactLanguage", { "ru" }, "ru.lproj", "ru" },
        SelectionCase { "localeComesFromTheFolderNotFromThePreference", { "en-GB" }, "en.lproj", "en" },
        SelectionCase { "underscoreVariant", { "ru_RU" }, "ru.lproj", "ru" },
        SelectionCase { "unknownLanguageTakesTheDevelopmentLanguage", { "de" }, "en.lproj", "en" },
        SelectionCase { "emptyListTakesTheDevelopmentLanguage", {}, "en.lproj", "en" },
        SelectionCase { "aPathIsNeverAFolderName", { "../ru.lproj" }, "en.lproj", "en" }),
    [](const auto& info) { return std::string(info.param.label); });

// With the ru table gone, the Base table is chosen ahead of the development language en, and the
// locale identifier is the folder's stem, Base.
TEST_F(LocaleSelectionTest, BaseFolderServesWhenTheLanguageFolderLacksTheTable)
{
    QFile::remove(fixture.path() + QStringLiteral("/ru.lproj/Localizable.strings"));
    fixture.write(QStringLiteral("Base.lproj/Localizable.strings"), R"("greeting" = "Base";)");

    const auto result = LocaleSelection::localeBundle(fixture.bundle(), kTable, { QStringLiteral("ru") }, &fallbackLocale);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(folderOf(*result), QStringLiteral("Base.lproj"));
    EXPECT_EQ(result->locale.identifier(), QStringLiteral("Base"));
}

TEST_F(LocaleSelectionTest, AStringsdictAloneCountsAsTheTable)
{
    QFile::remove(fixture.path() + QStringLiteral("/ru.lproj/Localizable.strings"));
    // The .stringsdict file alone qualifies the ru folder; its content here is only an empty
    // plist.
    fixture.write(QStringLiteral("ru.lproj/Localizable.stringsdict"), "<plist/>");

    const auto result = LocaleSelection::localeBundle(fixture.bundle(), kTable, { QStringLiteral("ru") }, &fallbackLocale);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(folderOf(*result), QStringLiteral("ru.lproj"));
}

// There is no Info.json, so no development language: de matches nothing and the table at the
// hosting bundle's root is used with the fallback locale. With no table anywhere, or no bundle,
// there is no result.
TEST(LocaleSelection, WithoutDevelopmentLanguageOnlyTheBundlesOwnTableRemains)
{
    FixtureBundle rootTable;
    rootTable.write(QStringLiteral("Localizable.strings"), R"("greeting" = "Root";)").folder(QStringLiteral("fr.lproj"));
    const auto hosting = rootTable.bundle();

    const auto result = LocaleSelection::localeBundle(hosting, kTable, { QStringLiteral("de") }, &fallbackLocale);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->bundle, hosting);
    EXPECT_EQ(result->locale.identifier(), QStringLiteral("fallback"));

    FixtureBundle noTable;
    noTable.folder(QStringLiteral("fr.lproj"));
    EXPECT_FALSE(LocaleSelection::localeBundle(noTable.bundle(), kTable, { QStringLiteral("de") }, &fallbackLocale));
    EXPECT_FALSE(LocaleSelection::localeBundle(nullptr, kTable, { QStringLiteral("de") }, &fallbackLocale));
}

TEST_F(LocaleSelectionTest, TextsComeFromThePickedFolderOrAreTheKey)
{
    const auto hosting = fixture.bundle();
    // An empty list selects en, as in the cases above, while nullopt skips folder selection
    // altogether.
    auto text = [&](const char* key, std::optional<QStringList> preferred) {
        return LocaleSelection::localizedText(hosting, QString::fromLatin1(key), preferred, &fallbackLocale);
    };

    EXPECT_EQ(text("greeting", QStringList { QStringLiteral("ru") }), QStringLiteral("Привет"));
    EXPECT_EQ(text("greeting", QStringList {}), QStringLiteral("Hello"));
    // A key the picked table lacks is not looked up elsewhere.
    EXPECT_EQ(text("only_en", QStringList { QStringLiteral("ru") }), QStringLiteral("only_en"));
    EXPECT_EQ(text("missing", QStringList { QStringLiteral("en") }), QStringLiteral("missing"));
    // Without a list the bundle's own lookup answers.
    EXPECT_EQ(text("greeting", std::nullopt), hosting->localizedString(QStringLiteral("greeting")));

    FixtureBundle bare;
    bare.folder(QStringLiteral("fr.lproj"));
    // A folder with no table yields the key itself.
    EXPECT_EQ(LocaleSelection::localizedText(bare.bundle(), QStringLiteral("greeting"), QStringList { QStringLiteral("fr") },
                                             &fallbackLocale),
              QStringLiteral("greeting"));
}

TEST(LocaleSelection, ApplicationLocaleIsTheMostPreferredLocalizationOrTheUsersLocale)
{
    // The identifier must be the first of the bundle's own preferred localisations; a bundle with
    // neither folders nor Info.json gives the user's current locale.
    FixtureBundle english;
    english.write(QStringLiteral("Info.json"), R"({ "CFBundleDevelopmentRegion": "en" })").folder(QStringLiteral("en.lproj"));
    EXPECT_EQ(LocaleSelection::applicationLocale(*english.bundle()).identifier(),
              english.bundle()->preferredLocalizations().first());

    FixtureBundle none;
    EXPECT_EQ(LocaleSelection::applicationLocale(*none.bundle()), Locale::current());
}
