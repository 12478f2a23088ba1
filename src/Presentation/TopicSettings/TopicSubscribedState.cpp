/*
 * Maps the subscribed state to the subscribe button's title, looked up in the localized string
 * table on each call.
 */
#include "Presentation/TopicSettings/TopicSubscribedState.h"

#include "Resources/Localizations.h"

namespace vimble {

QString buttonTitle(TopicSubscribedState state)
{
    switch (state) {
    case TopicSubscribedState::subscribed:
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsUnsubscribe);
    case TopicSubscribedState::unsubscribed:
        return localizedString(Localizations::TopicSettings::vimbleTopicSettingsSubscribe);
    }
    // Only reached for a value outside the two cases; the button then gets an empty title.
    return {};
}

} // namespace vimble
