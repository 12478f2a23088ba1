#include "Platform/Ui/ItemMatching.h"
#include "Platform/Ui/RowHeightIndex.h"
#include "Platform/Ui/TableOutline.h"

#include <random>

using namespace vimble;

namespace {

// Prefix sums and lookups against a plain recount, over random heights with many empty rows and
// random changes.
TEST(RowHeightIndex, AgreesWithARecount)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(0, 3);
    for (int size : { 0, 1, 2, 7, 64, 100 }) {
        std::vector<int> heights(static_cast<size_t>(size));
        for (int& h : heights)
            h = height(random) * 10;
        RowHeightIndex index;
        index.reset(heights);
        for (int round = 0; round < 50; ++round) {
            if (size > 0) {
                const int changed = int(random() % size);
                heights[size_t(changed)] = height(random) * 10;
                index.setHeight(changed, heights[size_t(changed)]);
            }
            qint64 top = 0;
            for (int i = 0; i <= size; ++i) {
                ASSERT_EQ(index.top(i), top) << "size " << size << " row " << i;
                if (i < size)
                    top += heights[size_t(i)];
            }
            for (qint64 offset = -5; offset <= top + 5; offset += 5) {
                int expected = 0;
                qint64 bottom = 0;
                while (expected < size && (bottom += heights[size_t(expected)]) <= offset)
                    ++expected;
                ASSERT_EQ(index.indexAt(offset), offset < 0 ? 0 : expected) << "size " << size << " offset " << offset;
            }
        }
    }
}

TEST(TableOutline, MapsEntriesRowsAndEmptySections)
{
    TableOutline outline;
    outline.reset({ 2, 0, 3 });
    // Entries: [h0, r0, r1, h1, h2, r0, r1, r2]
    EXPECT_EQ(outline.entryCount(), 8);
    EXPECT_TRUE(outline.isHeader(3));
    EXPECT_TRUE(outline.isHeader(4));
    EXPECT_EQ(outline.indexPathOf(5), (IndexPath { 2, 0 }));
    EXPECT_EQ(outline.indexPathOfFlatRow(2), (IndexPath { 2, 0 }));
    EXPECT_EQ(outline.entryOfFlatRow(4), 7);
    EXPECT_EQ(outline.flatRowOf(6), 3);
    EXPECT_FALSE(outline.contains({ 1, 0 }));
}

struct MatchCase {
    const char* name;
    QList<int> before;
    QList<int> after;
    std::vector<int> expected;
};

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
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
