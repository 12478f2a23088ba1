/*
 * Checks the avatar color picked from a numeric id and the initials taken from a display name.
 */
#include "Common/UserDataUtilityService.h"

#include <limits>

using namespace vimble;

namespace {

// Expected color names in palette order; entries 8 and 9 are the same.
const char* const kPalette[] = { "#df1e4c", "#d13939", "#eb5e22", "#d6691a", "#d0bf20", "#89b443",
                                 "#339d0e", "#30bba2", "#30cad3", "#30cad3", "#1263ff", "#153cc5",
                                 "#5856d6", "#852ddd", "#cd21c6", "#950c77", "#a9001e" };

// Gives the color's name, or none when the service gives no color; every color returned must be
// fully opaque.
std::optional<QString> colorName(qint64 id)
{
    const auto color = UserDataUtilityService::getAvatarColor(id);
    if (!color)
        return std::nullopt;
    EXPECT_EQ(color->alpha(), 255);
    return color->name();
}

struct InitialsCase {
    const char* name;
    const char* initials;
};

void PrintTo(const InitialsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Initials : public ::testing::TestWithParam<InitialsCase> { };

} // namespace

TEST(AvatarColor, PaletteRepeatsEverySeventeenIds)
{
    // Each id from 0 to 16 maps to its own entry, and adding 17 gives the same color.
    for (qint64 id = 0; id < 17; ++id) {
        EXPECT_EQ(colorName(id), QString::fromLatin1(kPalette[id])) << id;
        EXPECT_EQ(colorName(id + 17), colorName(id)) << id;
    }
    EXPECT_EQ(colorName(8), colorName(9));
}

TEST(AvatarColor, NegativeIdsKeepTheirSignedRemainder)
{
    // The index is the signed remainder by 17. Both -1 and -18 leave -1, which has no color, while
    // -17 leaves 0.
    EXPECT_EQ(colorName(-1), std::nullopt);
    EXPECT_EQ(colorName(-18), std::nullopt);
    EXPECT_EQ(colorName(-17), QString::fromLatin1(kPalette[0]));
    // The largest id, 2^63 - 1, leaves a remainder of 8. The smallest, -2^63, leaves -9 and so has
    // no color.
    EXPECT_EQ(colorName(std::numeric_limits<qint64>::max()), QString::fromLatin1(kPalette[8]));
    EXPECT_EQ(colorName(std::numeric_limits<qint64>::min()), std::nullopt);
}

TEST_P(Initials, AreTheUpperCasedFirstCharactersOfTheFirstTwoWords)
{
    // Words are split at anything that is not a letter, so hyphens, digits, underscores and emoji
    // separate words. A word made only of such characters adds nothing. Upper-casing can lengthen
    // a letter, as ß becomes SS, and a combining accent stays with its letter.
    EXPECT_EQ(UserDataUtilityService::getFirstLetters(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().initials));
}

INSTANTIATE_TEST_SUITE_P(
    Names, Initials,
    ::testing::Values(InitialsCase { "anna maria smith", "AM" }, InitialsCase { "anna", "A" },
                      InitialsCase { "jean-luc", "JL" }, InitialsCase { "user_42", "U" }, InitialsCase { "r2d2", "RD" },
                      InitialsCase { "  anna   maria ", "AM" }, InitialsCase { "иван петров", "ИП" },
                      InitialsCase { "😀 bob", "B" }, InitialsCase { "bob😀alice", "BA" }, InitialsCase { "", "" },
                      InitialsCase { "12345", "" }, InitialsCase { "😀👍", "" }, InitialsCase { "ßen olaf", "SSO" },
                      InitialsCase { "e\u0301mile zola", "E\u0301Z" }, InitialsCase { "李 小龙", "李小" },
                      InitialsCase { "Ⓐnna", "Ⓐ" }));
