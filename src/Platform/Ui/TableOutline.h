#pragma once

#include "Platform/Ui/IndexPath.h"

#include <algorithm>
#include <vector>

namespace vimble {

/// The shape of a table's data: sections with their row counts, laid out as one run of entries
/// in which each section's header entry comes before its rows. Rows can also be counted across
/// sections ("flat" rows).
struct TableOutline {
    std::vector<int> rowStart;     // flat row of each section's first row
    std::vector<int> headerEntry;  // entry of each section's header
    int rowCount = 0;

    void reset(const std::vector<int>& rowsPerSection)
    {
        rowStart.clear();
        headerEntry.clear();
        rowCount = 0;
        for (int rows : rowsPerSection) {
            rowStart.push_back(rowCount);
            headerEntry.push_back(rowCount + int(headerEntry.size()));
            rowCount += std::max(0, rows);
        }
    }

    int sectionCount() const { return int(rowStart.size()); }
    int entryCount() const { return rowCount + sectionCount(); }
    int rows(int section) const
    {
        if (section < 0 || section >= sectionCount())
            return 0;
        const int end = section + 1 < sectionCount() ? rowStart[size_t(section) + 1] : rowCount;
        return end - rowStart[size_t(section)];
    }
    bool contains(const IndexPath& indexPath) const
    {
        return indexPath.row >= 0 && indexPath.row < rows(indexPath.section);
    }

    int entryOf(const IndexPath& indexPath) const { return headerEntry[size_t(indexPath.section)] + 1 + indexPath.row; }
    int sectionOfEntry(int entry) const
    {
        return int(std::upper_bound(headerEntry.begin(), headerEntry.end(), entry) - headerEntry.begin()) - 1;
    }
    bool isHeader(int entry) const { return headerEntry[size_t(sectionOfEntry(entry))] == entry; }
    /// Row -1 for a header entry.
    IndexPath indexPathOf(int entry) const
    {
        const int section = sectionOfEntry(entry);
        return { section, entry - headerEntry[size_t(section)] - 1 };
    }
    int flatRowOf(int entry) const
    {
        const IndexPath indexPath = indexPathOf(entry);
        return rowStart[size_t(indexPath.section)] + indexPath.row;
    }
    IndexPath indexPathOfFlatRow(int flatRow) const
    {
        // The last section starting at or before the row holds it; empty sections before it share its start.
        const int section = int(std::upper_bound(rowStart.begin(), rowStart.end(), flatRow) - rowStart.begin()) - 1;
        return { section, flatRow - rowStart[size_t(section)] };
    }
    int entryOfFlatRow(int flatRow) const { return entryOf(indexPathOfFlatRow(flatRow)); }
    int flatRowOf(const IndexPath& indexPath) const { return rowStart[size_t(indexPath.section)] + indexPath.row; }
};

} // namespace vimble
