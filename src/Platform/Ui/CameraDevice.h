#pragma once

#include "Platform/Ui/CameraCaptureDialog.h"

#include <QImage>

#include <functional>
#include <optional>

class QWidget;

namespace vimble {

/// The camera as the photo sources use it: whether there is one, the permission to use it, and
/// taking one photo. Main thread only.
class CameraDevice {
public:
    using AuthorizationStatus = CameraCaptureDialog::AuthorizationStatus;
    using Capture = std::function<void(std::optional<QImage> photo)>;
    using Texts = CameraCaptureDialog::Texts;

    /// The system's camera, through `CameraCaptureDialog`.
    static CameraDevice& system();

    virtual ~CameraDevice() = default;

    virtual bool isAvailable() const = 0;
    virtual AuthorizationStatus authorizationStatus() const = 0;
    /// The answer may come on another thread.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;
    /// Opens the camera over `parent`'s window, its buttons saying `texts`; `completion` gets the
    /// photo, or none when the user closed it without one.
    virtual void capturePhoto(QWidget* parent, const Texts& texts, Capture completion) = 0;
};

} // namespace vimble
