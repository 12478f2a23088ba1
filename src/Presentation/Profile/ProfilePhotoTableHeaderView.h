#pragma once

#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/SystemActivityIndicator.h"
#include "Presentation/Common/GradientView.h"
#include "Presentation/Common/NibView.h"
#include "Presentation/Photos/AvatarModel.h"
#include "Presentation/Photos/AvatarState.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>

namespace vimble {

class ProfilePhotoTableHeaderViewDelegate;

/// The profile's table header, drawn in the layout "ProfilePhotoTableHeaderView": the account
/// holder's photo, or the initials on the avatar colour under a white gradient, and a photo picked
/// on the screen with its upload. The whole avatar is the button that asks for a new photo.
class ProfilePhotoTableHeaderView : public NibView {
    Q_OBJECT
    Q_PROPERTY(vimble::GradientView* photoView MEMBER photoView_)
    Q_PROPERTY(vimble::ImageView* photoImageView MEMBER photoImageView_)
    Q_PROPERTY(QWidget* photoSuccessView MEMBER photoSuccessView_)
    Q_PROPERTY(QWidget* photoSpinnerView MEMBER photoSpinnerView_)
    Q_PROPERTY(vimble::SystemActivityIndicator* photoActivityIndicator MEMBER photoActivityIndicator_)
    Q_PROPERTY(QAbstractButton* takePhotoButtom MEMBER takePhotoButtom_)

public:
    explicit ProfilePhotoTableHeaderView(QWidget* parent = nullptr);
    ~ProfilePhotoTableHeaderView() override;

    void configure(const AvatarModel& model, std::weak_ptr<ProfilePhotoTableHeaderViewDelegate> delegate = {});

    GradientView* photoView() const { return photoView_; }
    ImageView* photoImageView() const { return photoImageView_; }
    QWidget* photoSuccessView() const { return photoSuccessView_; }
    QWidget* photoSpinnerView() const { return photoSpinnerView_; }
    SystemActivityIndicator* photoActivityIndicator() const { return photoActivityIndicator_; }
    QAbstractButton* takePhotoButtom() const { return takePhotoButtom_; }

private:
    void setup();
    /// An `empty` state leaves the overlays as they are.
    void configurePhotoState(AvatarState state);
    void takePhotoButtonTapped();

    QPointer<GradientView> photoView_;
    QPointer<ImageView> photoImageView_;
    QPointer<QWidget> photoSuccessView_;
    QPointer<QWidget> photoSpinnerView_;
    QPointer<SystemActivityIndicator> photoActivityIndicator_;
    QPointer<QAbstractButton> takePhotoButtom_;
    std::weak_ptr<ProfilePhotoTableHeaderViewDelegate> delegate_;
};

} // namespace vimble
