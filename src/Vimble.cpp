/*
 * Exposes the library's version text and one lazily built Vimble whose construction prepares the
 * shared entry object before any show or dismiss.
 */
#include "Vimble/Vimble.h"

#include "EntryObject.h"
#include "VimbleConfig.h"

namespace vimble {

const char* version()
{
    return VIMBLE_VERSION_TEXT;
}

Vimble& Vimble::shared()
{
    static Vimble entry;
    return entry;
}

Vimble::Vimble()
{
    EntryObject::shared().prepare();
}

void Vimble::show()
{
    EntryObject::shared().show();
}

void Vimble::dismiss()
{
    EntryObject::shared().dismiss();
}

} // namespace vimble
