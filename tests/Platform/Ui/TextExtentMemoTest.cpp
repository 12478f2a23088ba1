/*
 * Checks that TextExtentMemo returns a kept extent only for the same content and width, and that
 * its bound drops texts that are not kept again while newer ones keep arriving.
 */
#include "Platform/Ui/TextExtentMemo.h"

#include <gtest/gtest.h>

using namespace vimble;

namespace {

TextExtentMemo::Content text(int n)
{
    // Each n gives its own content, so test texts differ by n alone.
    return { size_t(n) * 2654435761u, n % 100 };
}

} // namespace

TEST(TextExtentMemo, KeepsTheRecentTextsWithinItsBoundAndThoseAskedForAgain)
{
    TextExtentMemo memo;
    const LinesExtent lines { 120, 34 };
    memo.keep(text(0), 200, lines);
    memo.keep(text(0), 0, { 40, 90 });
    EXPECT_EQ(memo.find(text(0), 200), lines);
    EXPECT_EQ(memo.find(text(0), 0), (LinesExtent { 40, 90 }));
    EXPECT_EQ(memo.find(text(0), 201), std::nullopt) << "a width never measured";
    EXPECT_EQ(memo.find(text(1), 200), std::nullopt) << "a text never measured";

    // Two generations later text 1, measured once long ago, is forgotten, while text 2, measured
    // again meanwhile, is kept with both its widths.
    memo.keep(text(1), 200, lines);
    memo.keep(text(2), 200, lines);
    // Text 2 is kept again at a new width when n reaches generation, so of the two older texts
    // only text 1 goes unrenewed.
    for (int n = 3; n < TextExtentMemo::generation + 3; ++n) {
        memo.keep(text(n), 200, lines);
        if (n == TextExtentMemo::generation)
            memo.keep(text(2), 100, lines);
    }
    for (int n = TextExtentMemo::generation + 3; n < 2 * TextExtentMemo::generation + 3; ++n)
        memo.keep(text(n), 200, lines);
    // The bound allows up to two generations of texts at once.
    EXPECT_LE(memo.size(), 2 * TextExtentMemo::generation);
    EXPECT_EQ(memo.find(text(1), 200), std::nullopt);
    EXPECT_EQ(memo.find(text(2), 200), lines);
    EXPECT_EQ(memo.find(text(2), 100), lines);
}
