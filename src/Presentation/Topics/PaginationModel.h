#pragma once

namespace vimble {

/// The paging flags of one topic list.
struct PaginationModel {
    /// A page request of the list is under way; no other starts meanwhile.
    bool isLoading = false;
    /// The server may hold more pages.
    bool needLoadMore = true;

    bool operator==(const PaginationModel&) const = default;
};

} // namespace vimble
