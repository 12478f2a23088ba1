/*
 * Supplies the process-wide CameraDevice. It passes availability and permission straight to
 * CameraCaptureDialog's static helpers. It takes a photo by opening a dialog that deletes itself
 * when closed.
 */
#include "Platform/Ui/CameraDevice.h"

namespace vimble {

namespace {

class SystemCamera final : public CameraDevice {
public:
    bool isAvailable() const override { return CameraCaptureDialog::isAvailable(); }
    AuthorizationStatus authorizationStatus() const override { return CameraCaptureDialog::authorizationStatus(); }
    void requestAccess(std::function<void(bool)> completion) override { CameraCaptureDialog::requestAccess(completion); }

    void capturePhoto(QWidget* parent, const Texts& texts, Capture completion) override
    {
        auto* dialog = new CameraCaptureDialog(texts, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Both lambdas share one completion, and whichever signal fires calls it. The dialog is
        // their context object, so the connections end when the dialog is deleted.
        auto shared = std::make_shared<Capture>(std::move(completion));
        QObject::connect(dialog, &CameraCaptureDialog::captured, dialog, [shared](const QImage& photo) {
            if (*shared)
                (*shared)(photo);
        });
        QObject::connect(dialog, &CameraCaptureDialog::cancelled, dialog, [shared] {
            if (*shared)
                (*shared)(std::nullopt);
        });
        // Returns at once; the answer comes later through the dialog's signals.
        dialog->open();
    }
};

} // namespace

CameraDevice& CameraDevice::system()
{
    // Built on the first call; every caller gets the same object.
    static SystemCamera camera;
    return camera;
}

} // namespace vimble
