#pragma once

#include "Platform/Ui/AlertController.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace vimble {

class ImageAlertControllerDelegate;
class ViewController;

/// The sheet that offers a photo's sources (camera, files, library), its removal while there is
/// one, and cancel, and tells the delegate what was chosen. The camera is offered only where one
/// exists.
class ImageAlertControllerService : public QObject {
    Q_OBJECT

public:
    using CameraExists = std::function<bool()>;

    explicit ImageAlertControllerService(std::optional<QString> title = std::nullopt,
                                         std::optional<QString> message = std::nullopt,
                                         AlertController::Style style = AlertController::Style::actionSheet,
                                         bool isHasPhoto = false, CameraExists cameraExists = {});

    std::weak_ptr<ImageAlertControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ImageAlertControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isHasPhoto() const { return isHasPhoto_; }
    const std::shared_ptr<AlertController>& alertController() const { return alertController_; }

    /// Presents the sheet on `source`, built anew only when the photo flag (or the camera) changed.
    void showAlert(ViewController& source, bool isHasPhoto = false);
    void setupAlertController();

private:
    std::weak_ptr<ImageAlertControllerDelegate> delegate_;
    bool isHasPhoto_;
    std::optional<QString> title_;
    std::optional<QString> message_;
    AlertController::Style style_;
    CameraExists cameraExists_;
    bool offersCamera_ = false;
    std::shared_ptr<AlertController> alertController_;
};

} // namespace vimble
