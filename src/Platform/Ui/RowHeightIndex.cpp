/*
 * Keeps the heights beside a one-based Fenwick tree, where node i holds the sum of a run of rows
 * ending at row i-1. `reset` must come first; indices are not checked.
 */
#include "Platform/Ui/RowHeightIndex.h"

namespace vimble {

void RowHeightIndex::reset(const std::vector<int>& heights)
{
    heights_ = heights;
    const size_t n = heights_.size();
    tree_.assign(n + 1, 0);
    // Linear build: every node passes its sum on to its parent.
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += heights_[i - 1];
        // `i & (~i + 1)` is i's lowest set bit; i=6 gives 2, so parent 8.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
}

void RowHeightIndex::setHeight(int index, int height)
{
    const qint64 delta = qint64(height) - heights_[size_t(index)];
    if (delta == 0)
        return;
    heights_[size_t(index)] = height;
    // The difference goes to every node whose run covers the row; index 2 touches nodes 3, 4, 8
    // and so on.
    for (size_t i = size_t(index) + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] += delta;
}

qint64 RowHeightIndex::top(int index) const
{
    qint64 sum = 0;
    // index 6 sums `tree_[6]` (rows 4–5) and `tree_[4]` (rows 0–3).
    for (size_t i = size_t(index); i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

int RowHeightIndex::indexAt(qint64 offset) const
{
    if (offset < 0)
        return 0;
    // Largest position whose prefix sum stays within the offset.
    size_t position = 0;
    qint64 remaining = offset;
    size_t step = 1;
    // The loop leaves `step` at the largest power of two below `tree_.size()`.
    while (step * 2 < tree_.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        const size_t next = position + step;
        // With heights {10,0,5} and offset 10, position reaches 2, since both sums 10 and 10 stay
        // within it, so the zero-height row 1 is passed over.
        if (next < tree_.size() && tree_[next] <= remaining) {
            position = next;
            remaining -= tree_[next];
        }
    }
    return int(position);
}

} // namespace vimble
