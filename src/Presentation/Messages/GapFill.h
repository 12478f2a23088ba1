#pragma once

#include <QList>

#include <optional>

namespace vimble {

/// What a row's gap check asks about: whether the record before `record` is loaded, and, when it
/// is not, which loaded record a fill starts from.
struct GapFill {
    /// The predecessor the list should hold; none is never held.
    std::optional<qint64> missingId;
    /// The record the fill pages from.
    qint64 pivotId = 0;
};

/// The gap check of the row at `index`, filled from the row at `pivotIndex`: none when either row
/// has no record, or when the record is the first of its list on the service (predecessor 0).
/// Records have an `id` and an optional `prevId`.
template <class Record>
std::optional<GapFill> gapFill(const QList<Record>& list, qsizetype index, qsizetype pivotIndex)
{
    if (index < 0 || index >= list.size() || pivotIndex < 0 || pivotIndex >= list.size())
        return std::nullopt;
    const Record& record = list.at(index);
    if (record.prevId == 0)
        return std::nullopt;
    return GapFill { record.prevId, list.at(pivotIndex).id };
}

} // namespace vimble
