#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QCamera;
class QImageCapture;
class QLabel;
class QMediaCaptureSession;
class QPushButton;

namespace vimble {

/// Takes one photo with the system's default camera. Only offered when a camera exists. Its
/// buttons say what the library gives them, in the library's language.
class CameraCaptureDialog : public QDialog {
    Q_OBJECT

public:
    enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

    struct Texts {
        QString takePhoto;
        QString cancel;
    };

    /// Whether the system has a camera.
    static bool isAvailable();
    /// Desktop systems grant camera use to every application; there is nothing to ask.
    static AuthorizationStatus authorizationStatus();
    /// Answers at once, with the status above.
    static void requestAccess(const std::function<void(bool granted)>& completion);

    /// Starts the camera; window-modal over `parent`'s window when opened with `open()`.
    explicit CameraCaptureDialog(const Texts& texts, QWidget* parent = nullptr);
    ~CameraCaptureDialog() override;

Q_SIGNALS:
    /// The photo taken; the dialog closes after it.
    void captured(const QImage& image);
    /// Closed without a photo.
    void cancelled();

private:
    QMediaCaptureSession* session_;
    QCamera* camera_;
    QImageCapture* capture_;
    QPushButton* takeButton_;
    QLabel* status_;
    bool delivered_ = false;
};

} // namespace vimble
