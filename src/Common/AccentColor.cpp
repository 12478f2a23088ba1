/*
 * Returns the resource table's blue colour as an optional.
 */
#include "Common/AccentColor.h"

#include "Resources/R.h"

namespace vimble {

std::optional<QColor> accentColor()
{
    return R::color::vimbleColors::blue();
}

} // namespace vimble
