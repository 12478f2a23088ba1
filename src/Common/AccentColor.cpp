#include "Common/AccentColor.h"

namespace vimble {

std::optional<QColor> accentColor()
{
    // FALLBACK COLOUR: the literal value of "VimbleColors/blue", used until this reads the asset
    // from the colour catalogue.
    return QColor(0x0A, 0x84, 0xFF);
}

} // namespace vimble
