#pragma once

namespace vimble {

/// Where a row ends up when a table scrolls to it; `none` moves it only as far as needed to show it whole.
enum class TableScrollPosition { none, top, middle, bottom };

} // namespace vimble
