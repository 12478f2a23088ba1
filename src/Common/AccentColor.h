#pragma once

#include <QColor>

#include <optional>

namespace vimble {

/// The library's accent, the colour asset "VimbleColors/blue": the default tint of alerts and
/// spinners. None when the asset cannot be read; callers then keep the platform's tint.
std::optional<QColor> accentColor();

} // namespace vimble
