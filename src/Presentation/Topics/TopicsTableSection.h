#pragma once

#include <QHashFunctions>

namespace vimble {

/// The one section of both topic tables.
enum class TopicsTableSection { all };

inline size_t qHash(TopicsTableSection section, size_t seed = 0)
{
    return ::qHash(static_cast<int>(section), seed);
}

} // namespace vimble
