/*
 * Runs the default camera through one capture session that feeds both a live preview and a
 * still-image capture. The take button is enabled only while the capture reports it is ready. The
 * first captured image is emitted through captured, and then the dialog accepts. Any rejection
 * stops the camera and emits cancelled, unless a photo was already delivered. The static helpers
 * report whether a camera exists, and they report a fixed authorized status.
 */
#include "Platform/Ui/CameraCaptureDialog.h"

#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/Label.h"

#include <QCamera>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace vimble {

bool CameraCaptureDialog::isAvailable()
{
    // True as soon as the media system lists at least one video input.
    return !QMediaDevices::videoInputs().isEmpty();
}

CameraCaptureDialog::AuthorizationStatus CameraCaptureDialog::authorizationStatus()
{
    // Always authorized, so requestAccess always answers true.
    return AuthorizationStatus::authorized;
}

void CameraCaptureDialog::requestAccess(const std::function<void(bool)>& completion)
{
    // The completion runs synchronously, before requestAccess returns; a null completion is
    // skipped.
    if (completion)
        completion(authorizationStatus() == AuthorizationStatus::authorized);
}

// The dialog is parented to the parent's top-level window, so window modality blocks that whole
// window.
CameraCaptureDialog::CameraCaptureDialog(const Texts& texts, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
    , session_(new QMediaCaptureSession(this))
    , camera_(new QCamera(QMediaDevices::defaultVideoInput(), this))
    , capture_(new QImageCapture(this))
    , takeButton_(new QPushButton(texts.takePhoto, this))
    , status_(new Label(this))
{
    setWindowModality(Qt::WindowModal);
    auto* preview = new ImageView(this);
    preview->setContentMode(ImageView::ContentMode::scaleAspectFit);
    preview->setBackgroundColor(Qt::black);
    preview->setMinimumSize(320, 240);
    auto* sink = new QVideoSink(this);
    // Each new frame replaces the preview's image with a freshly converted copy; frames are not
    // queued.
    connect(sink, &QVideoSink::videoFrameChanged, preview, [preview](const QVideoFrame& frame) {
        preview->setImage(std::make_shared<const QImage>(frame.toImage()));
    });
    session_->setCamera(camera_);
    session_->setImageCapture(capture_);
    session_->setVideoSink(sink);

    auto* cancel = new QPushButton(texts.cancel, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(takeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // Stays disabled until the capture signals readiness, and that signal toggles it afterwards.
    takeButton_->setEnabled(false);
    connect(capture_, &QImageCapture::readyForCaptureChanged, takeButton_, &QWidget::setEnabled);
    connect(takeButton_, &QPushButton::clicked, capture_, [this] { capture_->capture(); });
    connect(capture_, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
        // Only the first captured image is delivered, so captured fires at most once and accept
        // runs once.
        if (delivered_)
            return;
        delivered_ = true;
        camera_->stop();
        Q_EMIT captured(image);
        // Accepting does not emit rejected, so cancelled never follows a delivered photo.
        accept();
    });
    connect(capture_, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& message) { status_->setText(message); });
    connect(camera_, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& message) { status_->setText(message); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs for the cancel button and for any other rejection, such as Escape.
    connect(this, &QDialog::rejected, this, [this] {
        camera_->stop();
        if (!delivered_)
            Q_EMIT cancelled();
    });
    // The camera is started last, so every signal is connected before the camera can report
    // readiness or errors.
    camera_->start();
}

CameraCaptureDialog::~CameraCaptureDialog() = default;

} // namespace vimble
