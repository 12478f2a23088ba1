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
};

} // namespace vimble
