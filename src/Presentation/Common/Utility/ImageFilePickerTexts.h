#pragma once

#include "Platform/Ui/ImageFilePicker.h"

namespace vimble {

/// The image file dialog's words in the library's language, titled with the photo source's entry.
ImageFilePicker::Texts imageFilePickerTexts(ImageFilePicker::Source source);

} // namespace vimble
