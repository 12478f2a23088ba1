#pragma once

#include <QHashFunctions>
#include <QtGlobal>

namespace vimble {

/// A row of a table: its section and its row within the section.
struct IndexPath {
    int section = 0;
    int row = 0;

    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& indexPath, size_t seed = 0) noexcept
{
    return qHashMulti(seed, indexPath.section, indexPath.row);
}

} // namespace vimble
