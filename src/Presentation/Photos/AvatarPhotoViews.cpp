/*
 * Fills an avatar image view, preferring a photo picked on the device over the remote one, and
 * toggles the upload spinner and success mark by state.
 */
#include "Presentation/Photos/AvatarPhotoViews.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/ImageLoader.h"
#include "Platform/Ui/SystemActivityIndicator.h"
#include "Presentation/Photos/AvatarModel.h"

#include <QWidget>

namespace vimble {

void showAvatarPhoto(ImageView& view, const AvatarModel& avatar)
{
    const auto& picked = avatar.localAvatarModel;
    if (picked && picked->image) {
        // Any load pending for this view is cancelled before the picked image is set, so it does
        // not compete with that image.
        ImageLoader::shared().cancel(view);
        view.setContentMode(ImageView::ContentMode::scaleAspectFill);
        view.setImage(picked->image);
        return;
    }
    loadImage(view, avatar.imageUrl, ImageView::ContentMode::scaleAspectFill);
}

void showUploadMarks(AvatarState state, QWidget* spinnerView, SystemActivityIndicator* indicator, QWidget* successView)
{
    // Any null view is skipped; states other than loading and success hide both marks and stop the
    // indicator.
    const bool loading = state == AvatarState::loading;
    if (spinnerView)
        spinnerView->setVisible(loading);
    if (successView)
        successView->setVisible(state == AvatarState::success);
    if (indicator) {
        if (loading)
            indicator->startAnimating();
        else
            indicator->stopAnimating();
    }
}

} // namespace vimble
