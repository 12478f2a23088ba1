/*
 * Maps each context-menu action to its localized title and to its icon, one switch per lookup; the
 * menu service pairs the two when it builds each entry.
 */
#include "Presentation/Messages/ContextMenuActionType.h"

#include "Resources/Localizations.h"
#include "Resources/R.h"

namespace vimble {

QString title(ContextMenuActionType action)
{
    switch (action) {
    case ContextMenuActionType::edit:
        return localizedString(Localizations::TopicDetail::vimbleMessageActionEdit);
    case ContextMenuActionType::copy:
        return localizedString(Localizations::TopicDetail::vimbleMessageActionCopy);
    case ContextMenuActionType::comment:
        return localizedString(Localizations::TopicDetail::vimbleMessageActionComment);
    case ContextMenuActionType::delete_:
        return localizedString(Localizations::TopicDetail::vimbleMessageActionDelete);
    case ContextMenuActionType::report:
        return localizedString(Localizations::TopicDetail::vimbleMessageActionReport);
    }
    // Reached only for a value outside the enum's five cases, such as one cast from an int; such
    // an entry gets an empty title.
    return {};
}

QIcon image(ContextMenuActionType action)
{
    // The R accessors yield an optional icon, so an icon missing from the resources, or an action
    // outside the enum, ends as an empty QIcon at the return.
    std::optional<QIcon> icon;
    switch (action) {
    case ContextMenuActionType::edit:
        icon = R::image::messageActionEdit();
        break;
    case ContextMenuActionType::copy:
        icon = R::image::messageActionCopy();
        break;
    case ContextMenuActionType::comment:
        icon = R::image::messageActionComment();
        break;
    case ContextMenuActionType::delete_:
        icon = R::image::messageActionDelete();
        break;
    case ContextMenuActionType::report:
        icon = R::image::messageActionReport();
        break;
    }
    return icon.value_or(QIcon());
}

} // namespace vimble
