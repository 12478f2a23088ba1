#pragma once

#include <vector>

namespace vimble {

/// Which row of a table's previous data each row of its new data continues (rows counted across
/// sections). Each previous row goes to at most one new row; -1 marks a row without partner.
struct TableRowMatch {
    std::vector<int> newRowOfPrevious;
    std::vector<int> previousRowOfNew;

    /// `previousRows[i]` names the previous row that held the item of new row `i`, or -1; names
    /// out of range and second claims on a previous row are dropped.
    TableRowMatch(const std::vector<int>& previousRows, int previousCount, int newCount)
        : newRowOfPrevious(size_t(previousCount), -1)
        , previousRowOfNew(size_t(newCount), -1)
    {
        for (int row = 0; row < newCount && row < int(previousRows.size()); ++row) {
            const int old = previousRows[size_t(row)];
            if (old >= 0 && old < previousCount && newRowOfPrevious[size_t(old)] < 0) {
                newRowOfPrevious[size_t(old)] = row;
                previousRowOfNew[size_t(row)] = old;
            }
        }
    }

    /// The new row that continues previous row `row`. When its item went, the row that took its
    /// place: the new row at the same distance after the nearest kept row above it, among the new
    /// rows up to the next kept row; without such rows the next kept row, else the one above.
    /// -1 when no row is left.
    int followerOf(int row) const
    {
        const int previousCount = int(newRowOfPrevious.size());
        if (row < 0 || row >= previousCount)
            return -1;
        if (newRowOfPrevious[size_t(row)] >= 0)
            return newRowOfPrevious[size_t(row)];
        int above = row - 1;
        while (above >= 0 && newRowOfPrevious[size_t(above)] < 0)
            --above;
        int below = row + 1;
        while (below < previousCount && newRowOfPrevious[size_t(below)] < 0)
            ++below;
        const int from = above >= 0 ? newRowOfPrevious[size_t(above)] + 1 : 0;
        const int to = below < previousCount ? newRowOfPrevious[size_t(below)] : int(previousRowOfNew.size());
        int place = -1;
        for (int skip = row - above - 1, candidate = from; candidate < to; ++candidate) {
            if (previousRowOfNew[size_t(candidate)] >= 0)
                continue;
            place = candidate;
            if (skip-- == 0)
                break;
        }
        if (place >= 0)
            return place;
        if (below < previousCount)
            return newRowOfPrevious[size_t(below)];
        return above >= 0 ? newRowOfPrevious[size_t(above)] : -1;
    }
};

} // namespace vimble
