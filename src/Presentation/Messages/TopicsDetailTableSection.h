#pragma once

#include <QHashFunctions>

#include <array>

namespace vimble {

/// The one section of the thread and replies tables.
enum class TopicsDetailTableSection { all };

namespace TopicsDetailTableSectionCases {
constexpr std::array<TopicsDetailTableSection, 1> allCases { TopicsDetailTableSection::all };
} // namespace TopicsDetailTableSectionCases

inline size_t qHash(TopicsDetailTableSection section, size_t seed = 0)
{
    return ::qHash(static_cast<int>(section), seed);
}

} // namespace vimble
