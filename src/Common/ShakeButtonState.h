#pragma once

namespace vimble {

/// The state an action button shows.
enum class ShakeButtonState { loading, success, error };

} // namespace vimble
