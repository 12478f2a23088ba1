/*
 * Checks Bundle, BundleRegistry and Locale. In SetUp, BundleFixture writes a small bundle into a
 * temporary directory: an Info.json with identifier and development region, en and ru string
 * tables, a Base table and an image. SetUp also saves the default QLocale, and TearDown restores
 * it, since tests change that process-wide setting. Bundle tests open the bundle with
 * Bundle::atPath and check identifiers, resource lookup, confinement to the root and localized
 * strings. Registry tests use the shared registry.
 */
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/BundleRegistry.h"
#include "Platform/Foundation/Locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace vimble;

namespace {

void write(const QString& path, const QByteArray& content)
{
    // Parent folders are created first, as QFile::open does not make them. ASSERT in a void helper
    // only returns from the helper, not from the test.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class BundleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        write(root + "/Info.json", R"({"CFBundleIdentifier":"test.fixture","CFBundleDevelopmentRegion":"en"})");
        write(root + "/en.lproj/Localizable.strings", "\"greeting\" = \"Hello\";");
        write(root + "/ru.lproj/Localizable.strings", "\"greeting\" = \"Привет\";");
        write(root + "/Base.lproj/Other.strings", "\"x\" = \"y\";");
        write(root + "/images/logo.svg", "<svg/>");
        previousLocale = QLocale();
    }
    void TearDown() override { QLocale::setDefault(previousLocale); }

    QTemporaryDir dir;
    QString root;
    QLocale previousLocale;
};

} // namespace

TEST_F(BundleFixture, ReadsIdentifierAndSortedLocalizations)
{
    auto bundle = Bundle::atPath(root);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), "test.fixture");
    // Localizations are the .lproj folder names, sorted: Base, en, ru.
    EXPECT_EQ(bundle->localizations(), (QStringList { "Base", "en", "ru" }));
    EXPECT_EQ(bundle->developmentLocalization(), QString("en"));
    EXPECT_FALSE(Bundle::atPath(root + "/missing"));
}

TEST_F(BundleFixture, FindsResourcesButNeverOutsideTheBundle)
{
    auto bundle = Bundle::atPath(root);
    EXPECT_EQ(bundle->pathForResource("logo", "svg", "images"), root + "/images/logo.svg");
    EXPECT_EQ(bundle->pathForResource("ru", "lproj"), root + "/ru.lproj");
    // An empty name with type lproj resolves to Base.lproj.
    EXPECT_EQ(bundle->pathForResource("", "lproj"), root + "/Base.lproj");
    EXPECT_EQ(bundle->pathForResource("Other", "strings", {}, "Base"), root + "/Base.lproj/Other.strings");

    // Puts a real file just outside the bundle root, so any lookup that escaped the root would
    // find something.
    write(dir.path() + "/../secret.txt", "x");
    // Each case tries a parent step or an absolute subdirectory; every one must give no path.
    for (const auto& [name, ext, subdir] : std::vector<std::tuple<QString, QString, QString>> {
             { "../secret", "txt", "" },
             { "secret", "txt", ".." },
             { "logo", "svg", "/images" },
             { "..", "", "" },
         }) {
        EXPECT_FALSE(bundle->pathForResource(name, ext, subdir)) << name.toStdString() << " " << subdir.toStdString();
    }
    // A localization name with a parent step is refused as well.
    EXPECT_FALSE(bundle->pathForResource("Other", "strings", {}, "../Base"));
}

TEST_F(BundleFixture, LocalizedStringFollowsThePreferredLanguageAndFallsBackToTheKey)
{
    auto bundle = Bundle::atPath(root);
    // A Russian default locale puts ru first among the preferred localizations.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(bundle->preferredLocalizations().value(0), "ru");
    EXPECT_EQ(bundle->localizedString("greeting"), QString::fromUtf8("Привет"));
    EXPECT_EQ(bundle->localizedString("absent"), "absent");
    EXPECT_EQ(bundle->localizedString("absent", "fallback"), "fallback");

    // There is no German table, so preference falls back to en, the development region.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(bundle->preferredLocalizations(), QStringList { "en" });
    EXPECT_EQ(bundle->localizedString("greeting"), "Hello");

    // A language folder opened as a bundle of its own reads its table at the root.
    auto folder = Bundle::atPath(root + "/ru.lproj");
    EXPECT_EQ(folder->localizedString("greeting"), QString::fromUtf8("Привет"));
}

TEST(BundleRegistry, FindsTheLibraryBundleAndLetsTestsSwapBundles)
{
    auto& registry = BundleRegistry::shared();
    auto library = registry.bundle(QStringLiteral(VIMBLE_TEST_BUNDLE_ID));
    ASSERT_TRUE(library);
    EXPECT_EQ(library->path(), ":/vimble");

    // unregisterBundle returns the bundle it removed. Registering it again must bring back the
    // very object the first lookup gave.
    auto removed = registry.unregisterBundle(library->identifier());
    EXPECT_FALSE(registry.bundle(library->identifier()));
    registry.registerBundle(removed);
    EXPECT_EQ(registry.bundle(library->identifier()), library);
}

TEST(BundleRegistry, MainBundleDescribesTheHostApplication)
{
    // mainBundle is expected to read the version and the buildNumber property from the
    // application; both are cleared at the end so later tests see neither.
    QCoreApplication::setApplicationVersion("2.5");
    qApp->setProperty("buildNumber", "41");
    auto main = BundleRegistry::shared().mainBundle();
    EXPECT_EQ(main->objectForInfoDictionaryKey("CFBundleShortVersionString").toString(), "2.5");
    EXPECT_EQ(main->objectForInfoDictionaryKey("CFBundleVersion").toString(), "41");
    EXPECT_EQ(main->objectForInfoDictionaryKey("CFBundleName").toString(), QCoreApplication::applicationName());
    qApp->setProperty("buildNumber", QVariant());
    QCoreApplication::setApplicationVersion(QString());
}

TEST(Locale, LanguageCodeIsTheLeadingLanguageSubtag)
{
    // The cases expect a leading lowercase subtag before "_" or "-", such as ast from ast_ES. C,
    // POSIX, uppercase EN, english and ../en give none.
    const std::vector<std::pair<QString, std::optional<QString>>> cases {
        { "en", "en" }, { "en_US", "en" }, { "ru-RU", "ru" }, { "zh_Hans_CN", "zh" }, { "ast_ES", "ast" },
        { "C", std::nullopt }, { "POSIX", std::nullopt }, { "", std::nullopt }, { "EN", std::nullopt },
        { "english", std::nullopt }, { "../en", std::nullopt },
    };
    for (const auto& [identifier, code] : cases)
        EXPECT_EQ(Locale(identifier).languageCode(), code) << identifier.toStdString();
}
