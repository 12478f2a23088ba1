#pragma once

#include "Platform/Ui/AlertController.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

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
    ~ImageAlertControllerService() override;

    std::weak_ptr<ImageAlertControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ImageAlertControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isHasPhoto() const { return isHasPhoto_; }
    const std::shared_ptr<AlertController>& alertController() const { return alertController_; }

    /// Presents the sheet on `source`, built anew only when the photo flag (or the camera) changed.
    /// With an `anchor`, the sheet is a popup menu at it, as desktop sheets are: Escape or a click
    /// elsewhere cancels, so the cancel entry is not listed.
    void showAlert(ViewController& source, bool isHasPhoto = false, QWidget* anchor = nullptr);
    void setupAlertController();

    /// The popup menu while it is open.
    QMenu* menu() const { return menu_; }

private:
    std::weak_ptr<ImageAlertControllerDelegate> delegate_;
    bool isHasPhoto_;
    std::optional<QString> title_;
    std::optional<QString> message_;
    AlertController::Style style_;
    CameraExists cameraExists_;
    bool offersCamera_ = false;
    std::shared_ptr<AlertController> alertController_;
    QPointer<QMenu> menu_;
};

} // namespace vimble
