/*
 * Fills the file dialog's labels from the general localized strings and takes its window title
 * from the matching photo-sheet entry.
 */
#include "Presentation/Common/Utility/ImageFilePickerTexts.h"

#include "Presentation/Common/Utility/ImageActionSheetType.h"
#include "Resources/Localizations.h"

namespace vimble {

ImageFilePicker::Texts imageFilePickerTexts(ImageFilePicker::Source source)
{
    using Key = Localizations::General;
    // Example: the photoLibrary source titles the window with the photoLibrary entry, while files
    // and any other source use chooseFiles.
    return ImageFilePicker::Texts {
        .windowTitle = title(source == ImageFilePicker::Source::photoLibrary ? ImageActionSheetType::photoLibrary
                                                                              : ImageActionSheetType::chooseFiles),
        .accept = localizedString(Key::vimbleFileDialogOpen),
        .reject = localizedString(Key::vimbleCancel),
        .lookIn = localizedString(Key::vimbleFileDialogLookIn),
        .fileName = localizedString(Key::vimbleFileDialogFileName),
        .fileType = localizedString(Key::vimbleFileDialogFileType),
        .images = localizedString(Key::vimbleFileDialogImages),
    };
}

} // namespace vimble
