#pragma once

namespace vimble {

/// Which side of a pivot message a page or a gap fill reaches for.
enum class MessagePaginationDirection { before, after };

} // namespace vimble
