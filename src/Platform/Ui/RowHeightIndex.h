#pragma once

#include <QtGlobal>

#include <vector>

namespace vimble {

/// Heights of a long run of rows with fast prefix sums (a Fenwick tree): changing one height,
/// the top of a row and the row at a given offset all take logarithmic time.
class RowHeightIndex {
public:
    void reset(const std::vector<int>& heights);

    int count() const { return int(heights_.size()); }
    int height(int index) const { return heights_[size_t(index)]; }
    void setHeight(int index, int height);

    /// Sum of the heights before `index` (`count()` gives the total).
    qint64 top(int index) const;
    qint64 total() const { return top(count()); }
    /// The row whose span holds `offset`: the first row whose bottom lies below it, so empty
    /// rows are never found. 0 for negative offsets, `count()` past the end.
    int indexAt(qint64 offset) const;

private:
    std::vector<int> heights_;
    std::vector<qint64> tree_;
};

} // namespace vimble
