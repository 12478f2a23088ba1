/*
 * Gives each topic sheet action its localized title, fetched from the string table on every call;
 * the sheet service uses these texts for its menu entries.
 */
#include "Presentation/Topics/TopicActionSheetType.h"

#include "Resources/Localizations.h"

namespace vimble {

QString title(TopicActionSheetType type)
{
    switch (type) {
    case TopicActionSheetType::subscribe:
        return localizedString(Localizations::Topics::vimbleTopicListActionSubscribe);
    case TopicActionSheetType::unsubscribe:
        return localizedString(Localizations::Topics::vimbleTopicListActionUnsubscribe);
    case TopicActionSheetType::mute:
        return localizedString(Localizations::Topics::vimbleTopicListActionMute);
    case TopicActionSheetType::unmute:
        return localizedString(Localizations::Topics::vimbleTopicListActionUnmute);
    case TopicActionSheetType::share:
        return localizedString(Localizations::Topics::vimbleTopicListActionShare);
    case TopicActionSheetType::report:
        return localizedString(Localizations::Topics::vimbleTopicListActionReport);
    // Cancel uses the app-wide cancel string rather than one of the topic list's own.
    case TopicActionSheetType::cancel:
        return localizedString(Localizations::General::vimbleCancel);
    }
    // Only reached for a value outside the seven cases; the entry then gets an empty title.
    return {};
}

} // namespace vimble
