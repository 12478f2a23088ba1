#pragma once

#include "Presentation/Photos/AvatarState.h"

class QWidget;

namespace vimble {

class ImageView;
class SystemActivityIndicator;
struct AvatarModel;

/// Shows the avatar's photo: one picked on the screen at once, and never covered by a load of the
/// stored photo still on its way; else the stored photo, loaded, or none.
void showAvatarPhoto(ImageView& view, const AvatarModel& avatar);

/// The marks over a photo that tell its upload: the turning spinner while it runs, the success
/// mark once it is done, neither without a photo. Any of the views may be missing.
void showUploadMarks(AvatarState state, QWidget* spinnerView, SystemActivityIndicator* indicator, QWidget* successView);

} // namespace vimble
