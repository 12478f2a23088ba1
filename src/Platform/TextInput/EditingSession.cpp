/*
 * Every focus-loss reason ends editing except window activation and a popup.
 */
#include "Platform/TextInput/EditingSession.h"

#include <Qt>

namespace vimble {

bool EditingSession::endsEditing(int focusReason)
{
    return focusReason != Qt::ActiveWindowFocusReason && focusReason != Qt::PopupFocusReason;
}

} // namespace vimble
