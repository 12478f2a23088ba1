#pragma once

#include "Platform/Ui/AlertAction.h"

#include <QString>

#include <array>

namespace vimble {

/// The entries of the photo sheet, in the order it lists them (`delete_` spelled so because
/// `delete` is a keyword).
enum class ImageActionSheetType { takePhoto, chooseFiles, photoLibrary, delete_, cancel };

constexpr std::array<ImageActionSheetType, 5> allImageActionSheetTypes {
    ImageActionSheetType::takePhoto, ImageActionSheetType::chooseFiles, ImageActionSheetType::photoLibrary,
    ImageActionSheetType::delete_, ImageActionSheetType::cancel,
};

/// The entry's text in the current language.
QString title(ImageActionSheetType type);
/// Removing the photo is destructive, cancelling is the cancel entry, the sources are plain.
AlertAction::Style actionStyle(ImageActionSheetType type);

} // namespace vimble
