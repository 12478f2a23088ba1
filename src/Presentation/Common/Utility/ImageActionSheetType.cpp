/*
 * Maps each photo-sheet entry to its localized title, taken from the topic-creation strings, and
 * to the alert style the sheet shows it with.
 */
#include "Presentation/Common/Utility/ImageActionSheetType.h"

#include "Resources/Localizations.h"

namespace vimble {

QString title(ImageActionSheetType type)
{
    using Key = Localizations::CreateTopic;
    // Every enumerator has a case, so the empty string after the switch is returned only for a
    // value outside the enumeration.
    switch (type) {
    case ImageActionSheetType::takePhoto:
        return localizedString(Key::vimbleTopicCreateActionTakePhoto);
    case ImageActionSheetType::chooseFiles:
        return localizedString(Key::vimbleTopicCreateActionChooseFiles);
    case ImageActionSheetType::photoLibrary:
        return localizedString(Key::vimbleTopicCreateActionChooseGallery);
    case ImageActionSheetType::delete_:
        return localizedString(Key::vimbleTopicCreateActionDelete);
    case ImageActionSheetType::cancel:
        return localizedString(Key::vimbleTopicCreateActionCancel);
    }
    return {};
}

AlertAction::Style actionStyle(ImageActionSheetType type)
{
    // Only delete_ and cancel get a style of their own; takePhoto, chooseFiles and photoLibrary
    // fall to the default style.
    switch (type) {
    case ImageActionSheetType::delete_:
        return AlertAction::Style::destructive;
    case ImageActionSheetType::cancel:
        return AlertAction::Style::cancel;
    default:
        return AlertAction::Style::defaultStyle;
    }
}

} // namespace vimble
