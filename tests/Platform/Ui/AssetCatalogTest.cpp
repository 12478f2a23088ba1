/*
 * Tests AssetCatalog against bundles that FixtureBundle fills with files, holding colours in
 * Assets/colors.json and SVG images under Assets/images. Colours are looked up by exact key and
 * parsed from hex text. Images load only from drawings that parse, and a rewritten file is read
 * again on the next lookup.
 */
#include "Platform/Foundation/Bundle.h"
#include "Platform/Ui/AssetCatalog.h"
#include "support/FixtureBundle.h"

using namespace vimble;

namespace {

struct HexCase {
    const char* text;
    std::optional<QColor> color;
};

void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << c.text;
}

class ParseHexColor : public ::testing::TestWithParam<HexCase> { };

const QByteArray kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><rect width="24" height="24" fill="#000000"/></svg>)";

} // namespace

TEST_P(ParseHexColor, ReadsSixOrEightHexDigits)
{
    // A value needs a leading # followed by six hex digits (RGB) or eight (RGBA, alpha last), in
    // either case. For example, #11223380 gives red 0x11, green 0x22, blue 0x33 and alpha 0x80. A
    // missing #, five digits, a sign, non-hex letters or an empty string all give nullopt.
    EXPECT_EQ(AssetCatalog::parseHexColor(QString::fromLatin1(GetParam().text)), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHexColor,
    ::testing::Values(HexCase { "#2F6FEB", QColor(0x2F, 0x6F, 0xEB) }, HexCase { "#2f6feb", QColor(0x2F, 0x6F, 0xEB) },
                      HexCase { "#FFFFFF00", QColor(255, 255, 255, 0) }, HexCase { "#11223380", QColor(0x11, 0x22, 0x33, 0x80) },
                      HexCase { "2F6FEB", std::nullopt }, HexCase { "#2F6FE", std::nullopt },
                      HexCase { "#+F6FEB", std::nullopt }, HexCase { "#2F6FEBZZ", std::nullopt }, HexCase { "", std::nullopt }));

TEST(AssetCatalog, ColoursMatchTheirFullNameExactly)
{
    FixtureBundle fixture;
    fixture.write(QStringLiteral("Assets/colors.json"),
                  R"({ "VimbleColors/gray.aplha": "#8A8F9866", "VimbleColors/blue": "#2F6FEB", "VimbleColors/odd": "blue" })");
    const auto bundle = fixture.bundle();

    // Keys match as whole strings. A name with two letters swapped or only the last part finds
    // nothing, a value that is not hex gives nullopt, and a bundle without colors.json gives
    // nullopt.
    EXPECT_EQ(AssetCatalog::color(*bundle, QStringLiteral("VimbleColors/gray.aplha")), QColor(0x8A, 0x8F, 0x98, 0x66));
    EXPECT_EQ(AssetCatalog::color(*bundle, QStringLiteral("VimbleColors/gray.alpha")), std::nullopt);
    EXPECT_EQ(AssetCatalog::color(*bundle, QStringLiteral("blue")), std::nullopt);
    EXPECT_EQ(AssetCatalog::color(*bundle, QStringLiteral("VimbleColors/odd")), std::nullopt);
    FixtureBundle empty;
    EXPECT_EQ(AssetCatalog::color(*empty.bundle(), QStringLiteral("VimbleColors/blue")), std::nullopt);
}

TEST(AssetCatalog, ImagesLoadOnlyWhenTheirDrawingParses)
{
    FixtureBundle fixture;
    fixture.write(QStringLiteral("Assets/images/back.arrow.svg"), kSquare);
    fixture.write(QStringLiteral("Assets/images/broken.svg"), "<svg");
    fixture.write(QStringLiteral("secret.svg"), kSquare);
    const auto bundle = fixture.bundle();

    // Images are named without the .svg ending and looked up only under Assets/images.
    const auto arrow = AssetCatalog::image(*bundle, QStringLiteral("back.arrow"));
    ASSERT_TRUE(arrow.has_value());
    EXPECT_FALSE(arrow->pixmap(QSize(24, 24)).isNull());
    // A broken drawing, a name prefix, an empty name, a path climbing out to secret.svg and an
    // absent file must all give nullopt.
    for (const char* name : { "broken", "back", "", "../../secret", "missing" })
        EXPECT_EQ(AssetCatalog::image(*bundle, QString::fromLatin1(name)), std::nullopt) << name;
}

TEST(AssetCatalog, AChangedFileIsReadAgain)
{
    FixtureBundle fixture;
    fixture.write(QStringLiteral("Assets/colors.json"), R"({ "a": "#000000" })");
    ASSERT_EQ(AssetCatalog::color(*fixture.bundle(), QStringLiteral("a")), QColor(0, 0, 0));

    fixture.write(QStringLiteral("Assets/colors.json"), R"({ "a": "#FFFFFF", "b": "#FFFFFF" })");

    // The lookup must see key b from the rewritten file, so the contents of the first read are not
    // reused.
    EXPECT_EQ(AssetCatalog::color(*fixture.bundle(), QStringLiteral("b")), QColor(255, 255, 255));
}
