#include "Vimble/Vimble.h"

#include "VimbleConfig.h"

namespace vimble {

const char* version()
{
    return VIMBLE_VERSION_TEXT;
}

} // namespace vimble
