/*
 * Gives each topic list's segment its localized title; any value other than all gets the
 * subscribed title.
 */
#include "Presentation/Topics/TopicType.h"

#include "Resources/Localizations.h"

namespace vimble {

QString title(TopicType type)
{
    return localizedString(type == TopicType::all ? Localizations::Topics::vimbleMainTabAll
                                                  : Localizations::Topics::vimbleMainTabSubscribed);
}

} // namespace vimble
