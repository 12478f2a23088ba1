#pragma once

namespace vimble {

/// The looks of a navigation container's bar; every container of the library is `white`.
enum class NavigationBarStyle { defaultStyle, white };

} // namespace vimble
