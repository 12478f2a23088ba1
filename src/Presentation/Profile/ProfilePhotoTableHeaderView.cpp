/*
 * Shows the profile header's avatar and forwards taps on it. The constructor connects the layout's
 * outlets and then styles them once. configure paints the avatar colour, puts the name's initials
 * on the button, shows any photo and the upload marks, and stores the delegate that a tap is
 * passed to. Every outlet is checked before use, so a layout lacking one still loads.
 */
#include "Presentation/Profile/ProfilePhotoTableHeaderView.h"

#include "Common/UserDataUtilityService.h"
#include "Common/ViewExtensions.h"
#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Photos/AvatarPhotoViews.h"
#include "Presentation/Profile/ProfilePhotoTableHeaderViewDelegate.h"
#include "Resources/R.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(ProfilePhotoTableHeaderView)

ProfilePhotoTableHeaderView::ProfilePhotoTableHeaderView(QWidget* parent)
    : NibView(staticMetaObject, parent)
{
    LayoutLoader::connectOutlets(this, contentView());
    setup();
}

ProfilePhotoTableHeaderView::~ProfilePhotoTableHeaderView() = default;

void ProfilePhotoTableHeaderView::setup()
{
    if (takePhotoButtom_) {
        // The initials are set only in configure, so the button stays blank until then.
        takePhotoButtom_->setText(QString());
        setTextColor(*takePhotoButtom_, Qt::white);
        connect(takePhotoButtom_, &QAbstractButton::clicked, this, &ProfilePhotoTableHeaderView::takePhotoButtonTapped);
    }
    if (photoView_) {
        photoView_->setStartColor(R::color::vimbleColors::whiteGradientMiddleClear().value_or(Qt::transparent));
        photoView_->setEndColor(R::color::vimbleColors::whiteGradieintClear().value_or(Qt::transparent));
        // The gradient spans the view's full extent, from location 0 to 1.
        photoView_->setStartLocation(0.0);
        photoView_->setEndLocation(1.0);
    }
    if (photoSpinnerView_)
        photoSpinnerView_->hide();
    // The initials lie under the picture, yet a click anywhere on the avatar reaches the button.
    for (QWidget* over : { static_cast<QWidget*>(photoImageView_), photoSuccessView_.data(), photoSpinnerView_.data() }) {
        if (over)
            over->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void ProfilePhotoTableHeaderView::configure(const AvatarModel& model,
                                            std::weak_ptr<ProfilePhotoTableHeaderViewDelegate> delegate)
{
    if (photoView_)
        fillBackground(*photoView_, model.color);
    if (takePhotoButtom_)
        takePhotoButtom_->setText(UserDataUtilityService::getFirstLetters(model.name.value_or(QString())));
    if (photoImageView_)
        showAvatarPhoto(*photoImageView_, model);
    const auto& photo = model.localAvatarModel;
    // With no locally picked photo, the marks are set as for a finished upload.
    configurePhotoState(photo ? photo->state : AvatarState::success);
    // The delegate is stored last, so a tap before the first configure reaches no one.
    delegate_ = std::move(delegate);
}

void ProfilePhotoTableHeaderView::configurePhotoState(AvatarState state)
{
    if (state != AvatarState::empty)
        showUploadMarks(state, photoSpinnerView_, photoActivityIndicator_, photoSuccessView_);
}

void ProfilePhotoTableHeaderView::takePhotoButtonTapped()
{
    // If the delegate is gone, the tap is dropped silently.
    if (auto delegate = delegate_.lock())
        delegate->addPhotoButtonDidTapped(takePhotoButtom_);
}

} // namespace vimble
