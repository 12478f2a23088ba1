/*
 * Tracks each entry's height in a RowHeightIndex and whether it was estimated, measured or given.
 * reshape rebuilds both for a new outline, carrying heights over through a TableRowMatch. The
 * setters then change single entries, and forgetMeasuredHeights turns measured heights back to
 * estimates.
 */
#include "Platform/Ui/TableRowMetrics.h"

#include "Platform/Ui/TableRowMatch.h"

namespace vimble {

int TableRowMetrics::firstEntryShownFrom(qint64 y) const
{
    int entry = heights_.indexAt(y);
    // Steps back over zero-height entries whose top is at or below y, which indexAt passes over;
    // e.g. an empty header at top 100 with y 100 comes before the row at 100.
    while (entry > 0 && heights_.height(entry - 1) == 0 && heights_.top(entry - 1) >= y)
        --entry;
    return entry;
}

void TableRowMetrics::reshape(const TableOutline& outline, const TableRowMatch& match, int estimate)
{
    // The old outline, states and heights are kept, since matched rows look them up by their old
    // entries.
    const TableOutline previous = std::exchange(outline_, outline);
    const std::vector<State> previousState = std::exchange(state_, {});
    std::vector<int> previousHeights(size_t(heights_.count()));
    for (int entry = 0; entry < heights_.count(); ++entry)
        previousHeights[size_t(entry)] = heights_.height(entry);

    std::vector<int> heights(size_t(outline_.entryCount()), 0);
    // Headers start given with height 0, so they never need measuring.
    state_.assign(heights.size(), State::given);
    for (int row = 0; row < outline_.rowCount; ++row) {
        const size_t entry = size_t(outline_.entryOfFlatRow(row));
        state_[entry] = State::estimated;
        heights[entry] = estimate;
        if (const int old = match.previousRowOfNew[size_t(row)]; old >= 0) {
            // The same item keeps what was measured for it.
            const size_t oldEntry = size_t(previous.entryOfFlatRow(old));
            heights[entry] = previousHeights[oldEntry];
            // Only a measured state carries over; a carried given or estimated height stays an
            // estimate until set again.
            if (previousState[oldEntry] == State::measured)
                state_[entry] = State::measured;
        }
    }
    heights_.reset(heights);
}

bool TableRowMetrics::setMeasuredHeight(int entry, int height)
{
    // Marked measured even when unchanged, so the row is not measured again; the result tells
    // whether later tops moved.
    state_[size_t(entry)] = State::measured;
    if (height == heights_.height(entry))
        return false;
    heights_.setHeight(entry, height);
    return true;
}

void TableRowMetrics::setGivenHeight(int entry, int height)
{
    if (height < 0) {
        // The current height stays as the estimate until the row is measured.
        state_[size_t(entry)] = State::estimated;
        return;
    }
    state_[size_t(entry)] = State::given;
    heights_.setHeight(entry, height);
}

void TableRowMetrics::setHeaderHeight(int section, int height)
{
    heights_.setHeight(outline_.headerEntry[size_t(section)], height);
}

void TableRowMetrics::forgetMeasuredHeights()
{
    for (State& state : state_) {
        if (state == State::measured)
            state = State::estimated;
    }
}

} // namespace vimble
