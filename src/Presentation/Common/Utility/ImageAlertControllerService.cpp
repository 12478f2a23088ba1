#include "Presentation/Common/Utility/ImageAlertControllerService.h"

#include "Platform/Ui/CameraDevice.h"
#include "Presentation/Common/Utility/ImageAlertControllerDelegate.h"

#include <QPointer>

namespace vimble {

ImageAlertControllerService::ImageAlertControllerService(std::optional<QString> title, std::optional<QString> message,
                                                         AlertController::Style style, bool isHasPhoto,
                                                         CameraExists cameraExists)
    : isHasPhoto_(isHasPhoto)
    , title_(std::move(title))
    , message_(std::move(message))
    , style_(style)
    , cameraExists_(cameraExists ? std::move(cameraExists) : [] { return CameraDevice::system().isAvailable(); })
{
    setupAlertController();
}

void ImageAlertControllerService::setupAlertController()
{
    offersCamera_ = cameraExists_();
    alertController_ = std::make_shared<AlertController>(title_, message_, style_);
    alertController_->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    for (const ImageActionSheetType type : allImageActionSheetTypes) {
        if ((type == ImageActionSheetType::delete_ && !isHasPhoto_) || (type == ImageActionSheetType::takePhoto && !offersCamera_))
            continue;
        AlertAction::Handler handler;
        if (type != ImageActionSheetType::cancel) {
            handler = [self = QPointer<ImageAlertControllerService>(this), type](const AlertAction&) {
                if (!self)
                    return;
                if (auto delegate = self->delegate_.lock())
                    delegate->didSelectAction(type);
            };
        }
        alertController_->addAction(std::make_shared<AlertAction>(title(type), actionStyle(type), std::move(handler)));
    }
}

void ImageAlertControllerService::showAlert(ViewController& source, bool isHasPhoto)
{
    if (isHasPhoto != isHasPhoto_ || cameraExists_() != offersCamera_) {
        isHasPhoto_ = isHasPhoto;
        setupAlertController();
    }
    source.present(alertController_, true);
}

} // namespace vimble
