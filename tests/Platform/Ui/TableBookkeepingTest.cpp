/*
 * Checks the bookkeeping classes behind the table view against worked numbers. RowHeightIndex is
 * compared with a plain recount of random heights, and TableOutline with a hand-drawn list of
 * entries. matchItems and TableRowMatch are tested for pairing old rows with new ones.
 * TableRowMetrics keeps per-entry heights that are carried across a reshape by such a match.
 * TableScrollRange works out offsets from insets, viewport and content height. Each test builds
 * its object directly, with no widget involved.
 */
#include "Platform/Ui/ItemMatching.h"
#include "Platform/Ui/RowHeightIndex.h"
#include "Platform/Ui/TableOutline.h"
#include "Platform/Ui/TableRowMatch.h"
#include "Platform/Ui/TableRowMetrics.h"
#include "Platform/Ui/TableScrollRange.h"

#include <random>

using namespace vimble;

namespace {

// Prefix sums and lookups against a plain recount, over random heights with many empty rows and
// random changes.
TEST(RowHeightIndex, AgreesWithARecount)
{
    // A fixed seed gives the same sequence on every run, so a failing size and row can be
    // reproduced.
    std::mt19937 random(7);
    // Heights come out as 0, 10, 20 or 30, so about a quarter of the rows are empty and every
    // boundary falls on a multiple of 10.
    std::uniform_int_distribution<int> height(0, 3);
    // Sizes 0 and 1 cover an empty index and a single row next to the larger lists.
    for (int size : { 0, 1, 2, 7, 64, 100 }) {
        std::vector<int> heights(static_cast<size_t>(size));
        for (int& h : heights)
            h = height(random) * 10;
        RowHeightIndex index;
        index.reset(heights);
        for (int round = 0; round < 50; ++round) {
            // The modulo below needs at least one row; an empty index only gets its lookups
            // checked.
            if (size > 0) {
                const int changed = int(random() % size);
                heights[size_t(changed)] = height(random) * 10;
                index.setHeight(changed, heights[size_t(changed)]);
            }
            qint64 top = 0;
            // i runs up to size inclusive, so top(size) is checked as the total height.
            for (int i = 0; i <= size; ++i) {
                ASSERT_EQ(index.top(i), top) << "size " << size << " row " << i;
                if (i < size)
                    top += heights[size_t(i)];
            }
            // Steps of 5 land both on row boundaries and inside rows, and run 5 past each end.
            for (qint64 offset = -5; offset <= top + 5; offset += 5) {
                int expected = 0;
                qint64 bottom = 0;
                // expected stops at the first row whose bottom lies past the offset, so empty rows
                // and a row ending exactly at the offset are skipped. With heights {10, 0, 20} and
                // offset 10 it passes rows 0 and 1 (bottoms 10 and 10) and stops at 2. Past the
                // end it yields size.
                while (expected < size && (bottom += heights[size_t(expected)]) <= offset)
                    ++expected;
                // A negative offset counts as row 0.
                ASSERT_EQ(index.indexAt(offset), offset < 0 ? 0 : expected) << "size " << size << " offset " << offset;
            }
        }
    }
}

TEST(TableOutline, MapsEntriesRowsAndEmptySections)
{
    TableOutline outline;
    // Each section gets a header entry even with no rows, so section 1 adds entry 3 and nothing
    // else.
    outline.reset({ 2, 0, 3 });
    // Entries: [h0, r0, r1, h1, h2, r0, r1, r2]
    EXPECT_EQ(outline.entryCount(), 8);
    EXPECT_TRUE(outline.isHeader(3));
    EXPECT_TRUE(outline.isHeader(4));
    // Entry 5 is the first row after header h2, so it is section 2 row 0. Flat row 2 is that same
    // row, because flat rows skip headers.
    EXPECT_EQ(outline.indexPathOf(5), (IndexPath { 2, 0 }));
    EXPECT_EQ(outline.indexPathOfFlatRow(2), (IndexPath { 2, 0 }));
    // Flat rows 0 to 4 sit at entries 1, 2, 5, 6 and 7, so flat row 4 is entry 7 and entry 6 is
    // flat row 3.
    EXPECT_EQ(outline.entryOfFlatRow(4), 7);
    EXPECT_EQ(outline.flatRowOf(6), 3);
    EXPECT_FALSE(outline.contains({ 1, 0 }));
}

// expected[i] is the index in before of the item now at after[i], or -1 when that item is new.
struct MatchCase {
    const char* name;
    QList<int> before;
    QList<int> after;
    std::vector<int> expected;
};

// gtest uses this to print a failing case by its name instead of its bytes.
void PrintTo(const MatchCase& matchCase, std::ostream* out)
{
    *out << matchCase.name;
}

class ItemMatchingTest : public ::testing::TestWithParam<MatchCase> { };

TEST_P(ItemMatchingTest, PairsEqualItems)
{
    EXPECT_EQ(matchItems(GetParam().before, GetParam().after), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemMatchingTest,
    ::testing::Values(MatchCase { "same", { 1, 2, 3 }, { 1, 2, 3 }, { 0, 1, 2 } },
                      MatchCase { "moved and new", { 1, 2, 3 }, { 3, 4, 1 }, { 2, -1, 0 } },
                      MatchCase { "from empty", {}, { 1 }, { -1 } },
                      MatchCase { "to empty", { 1 }, {}, {} },
                      MatchCase { "duplicate added", { 5, 6 }, { 5, 5, 6 }, { 0, -1, 1 } },
                      MatchCase { "duplicates in order", { 5, 6, 5 }, { 5, 5, 5 }, { 0, 2, -1 } }),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so spaces are
        // replaced.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Heights follow their items through a change of the data: a measured height moves with its
// item, a given height is only an estimate once the row turns automatic, and what a removed item
// measured never reaches a new one.
TEST(TableRowMetrics, HeightsFollowTheirItemsAcrossAChange)
{
    TableOutline before;
    before.reset({ 3 });
    TableRowMetrics metrics;
    // The match names the previous row for each new row, then gives the previous and new row
    // counts: here there are no previous rows and three new ones. 44 is the height that unknown
    // rows count with.
    metrics.reshape(before, TableRowMatch({}, 0, 3), 44);
    metrics.setMeasuredHeight(1, 100);  // entry 1: row 0
    metrics.setMeasuredHeight(2, 70);   // row 1, removed below
    metrics.setGivenHeight(3, 30);      // row 2

    // New data in two sections: [new item, old row 2] [old row 0].
    TableOutline after;
    after.reset({ 2, 1 });
    // New row 0 is new, row 1 was old row 2 and row 2 was old row 0. Old row 1 is claimed by
    // nobody, so its 70 is dropped.
    metrics.reshape(after, TableRowMatch({ -1, 2, 0 }, 3, 3), 44);
    metrics.setHeaderHeight(1, 20);
    // Entries: [h0, new, old 2, h1, old 0]
    EXPECT_EQ(metrics.height(1), 44);
    EXPECT_TRUE(metrics.needsMeasuring(1));
    EXPECT_EQ(metrics.height(2), 30) << "a given height counts until the row is measured";
    EXPECT_TRUE(metrics.needsMeasuring(2));
    // Old row 0's measured 100 moved with it to entry 4, and it needs no new measuring.
    EXPECT_EQ(metrics.height(4), 100);
    EXPECT_FALSE(metrics.needsMeasuring(4));
    // Header 0 has no height, then 44 (new row), 30 (old row 2) and 20 (header 1), which gives 94.
    EXPECT_EQ(metrics.top(4), 44 + 30 + 20);

    // Another width: measured rows are seen again, given ones and headers are not.
    metrics.setGivenHeight(1, 10);
    // Measured heights stay as estimates but are marked for measuring again. The given height of
    // 10 and header heights are kept as they are.
    metrics.forgetMeasuredHeights();
    EXPECT_TRUE(metrics.needsMeasuring(4));
    EXPECT_EQ(metrics.height(4), 100);
    EXPECT_FALSE(metrics.needsMeasuring(1));
    EXPECT_FALSE(metrics.needsMeasuring(3));
    // The return value tells whether the height changed, so a caller can skip relaying out.
    EXPECT_FALSE(metrics.setMeasuredHeight(4, 100)) << "the same height moves nothing";
    EXPECT_TRUE(metrics.setMeasuredHeight(4, 90));
    // The total is 10 + 30 + 20 + 90 = 150. Entry 4's new 90 replaces the 100 it kept as an
    // estimate.
    EXPECT_EQ(metrics.total(), 10 + 30 + 20 + 90);
}

TEST(TableRowMetrics, EmptyRowsAtTheTopEdgeCountAsShown)
{
    TableOutline outline;
    outline.reset({ 4 });
    TableRowMetrics metrics;
    // An estimate of 0 makes rows with no given height empty.
    metrics.reshape(outline, TableRowMatch({}, 0, 4), 0);
    metrics.setHeaderHeight(0, 10);
    metrics.setGivenHeight(3, 50);
    metrics.setGivenHeight(4, 50);
    // Entries 1 and 2 are empty and start at 10, where entry 3 begins.
    EXPECT_EQ(metrics.entryAt(10), 3);
    // For showing, empty entries lying exactly at the edge count, so the first entry shown from 10
    // is 1. From 11 they lie above it.
    EXPECT_EQ(metrics.firstEntryShownFrom(10), 1);
    EXPECT_EQ(metrics.firstEntryShownFrom(11), 3);
    EXPECT_EQ(metrics.firstEntryShownFrom(0), 0);
}

TEST(TableRowMatch, EachPreviousRowGoesToOneNewRowAtMost)
{
    // Three previous rows, four new ones. New row 0 claims old row 1 first, so new row 1's claim
    // on it is dropped. Old row 5 does not exist. The fifth name has no new row to belong to.
    const TableRowMatch match({ 1, 1, 5, -1, 0 }, 3, 4);
    EXPECT_EQ(match.previousRowOfNew, (std::vector<int> { 1, -1, -1, -1 })) << "second claims, rows out of range and "
                                                                               "names past the new rows are dropped";
    EXPECT_EQ(match.newRowOfPrevious, (std::vector<int> { -1, 0, -1 }));
}

struct ScrollRangeCase {
    const char* name;
    TableScrollPosition position;
    qint64 top;
    qint64 bottom;
    int current;
    int expected;
};

void PrintTo(const ScrollRangeCase& scrollCase, std::ostream* out)
{
    *out << scrollCase.name;
}

class TableScrollRangeTest : public ::testing::TestWithParam<ScrollRangeCase> { };

// A viewport of 400 with insets 20 above and 10 below leaves 370 for rows, from 20 to 390.
TEST_P(TableScrollRangeTest, ShowsASpanWhereAsked)
{
    // The arguments are top inset 20, bottom inset 10, viewport 400 and content height 5000.
    const TableScrollRange range { 20, 10, 400, 5000 };
    const ScrollRangeCase& scrollCase = GetParam();
    EXPECT_EQ(range.offsetShowing(scrollCase.top, scrollCase.bottom, scrollCase.position, scrollCase.current),
              scrollCase.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableScrollRangeTest,
    ::testing::Values(ScrollRangeCase { "top", TableScrollPosition::top, 1000, 1050, 0, 980 },
                      ScrollRangeCase { "middle", TableScrollPosition::middle, 1000, 1050, 0, 1025 - 20 - 185 },
                      ScrollRangeCase { "bottom", TableScrollPosition::bottom, 1000, 1050, 0, 1050 + 10 - 400 },
                      ScrollRangeCase { "none when shown", TableScrollPosition::none, 1000, 1050, 900, 900 },
                      ScrollRangeCase { "none when above", TableScrollPosition::none, 1000, 1050, 990, 980 },
                      ScrollRangeCase { "none when below", TableScrollPosition::none, 1000, 1050, 600, 660 }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(TableScrollRange, ContentShorterThanTheViewStaysAtTheTop)
{
    const TableScrollRange range { 20, 10, 400, 100 };
    // Content of 100 fits in the 370 px left for rows, so both ends are -20, where row 0 sits
    // under the top inset.
    EXPECT_EQ(range.minOffset(), -20);
    EXPECT_EQ(range.maxOffset(), -20);
    EXPECT_EQ(range.clamped(50), -20);
    const TableScrollRange longer { 20, 10, 400, 1000 };
    // Longer content ends with its last pixel 10 above the viewport's bottom: 1000 + 10 - 400 =
    // 610.
    EXPECT_EQ(longer.maxOffset(), 1000 + 10 - 400);
    EXPECT_EQ(longer.clamped(-100), -20);

    // Rows that fit only without the room after them: nothing to scroll, so no bar either.
    const TableScrollRange fitting { 20, 100, 400, 380 };
    EXPECT_EQ(fitting.maxOffset(), -20);
    const TableScrollRange notQuite { 20, 100, 400, 381 };
    EXPECT_EQ(notQuite.maxOffset(), 381 + 100 - 400) << "the last row's last pixel is hidden: all the room counts";
}

} // namespace
