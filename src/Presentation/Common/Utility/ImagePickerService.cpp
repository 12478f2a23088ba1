/*
 * Drives camera and library picks and sends every outcome through report, which moves to the main
 * scheduler and calls the completion stored last. The camera path checks authorization first, asks
 * for it when undecided and resumes on the main scheduler. The library path makes a fresh dialog
 * each time and hands the chosen file to load, which decodes it on the work scheduler. Picks take
 * turns from the shared PhotoPickTurns, so a slow read that a newer pick has overtaken is
 * discarded.
 */
#include "Presentation/Common/Utility/ImagePickerService.h"

#include "Common/ApplicationExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/AlertController.h"
#include "Platform/Ui/CameraDevice.h"
#include "Platform/Ui/ImageFilePicker.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Common/Utility/ImageActionSheetType.h"
#include "Presentation/Common/Utility/ImageFilePickerTexts.h"
#include "Resources/Localizations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace vimble {

namespace {

// Only local files whose extension, in any letter case, is a photo library extension pass; any
// other file fails before it is read.
bool isPhotoFile(const QUrl& file)
{
    return file.isLocalFile()
        && ImageFilePicker::photoLibraryExtensions().contains(QFileInfo(file.toLocalFile()).suffix(), Qt::CaseInsensitive);
}

bool onMainThread()
{
    // False while no application object exists, so report then posts instead of calling the
    // completion directly.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

ImagePickerService::ImagePickerService()
    : ImagePickerService(CameraDevice::system(), Scheduler::global(), UiEnvironment::scheduler())
{
}

ImagePickerService::ImagePickerService(CameraDevice& camera, Scheduler& work, Scheduler& main, ImageCodec::Limits limits)
    : camera_(camera)
    , work_(work)
    , main_(main)
    , limits_(limits)
{
}

ImagePickerService::~ImagePickerService() = default;

ImageFilePicker* ImagePickerService::imageFilePicker() const
{
    return filePicker_;
}

bool ImagePickerService::cameraIsAvailable(CameraDevice& camera)
{
    // Both conditions must hold: a camera that is present but whose access is undecided or refused
    // gives false.
    return camera.isAvailable() && camera.authorizationStatus() == CameraDevice::AuthorizationStatus::authorized;
}

void ImagePickerService::showCamera(ViewController& source, bool redirectToSettings, Completion completion)
{
    // Stored before branching, so the later capture result reaches this completion through report.
    completion_ = completion;
    using Status = CameraDevice::AuthorizationStatus;
    switch (camera_.authorizationStatus()) {
    case Status::notDetermined: {
        QPointer<ImagePickerService> self(this);
        QPointer<ViewController> presenter(&source);
        Scheduler* main = &main_;
        // The callback holds its own copy of the completion, so a denial reaches it even when a
        // later call has replaced completion_.
        camera_.requestAccess([self, presenter, main, redirectToSettings, completion](bool granted) {
            // The system may answer on a thread of its own.
            main->post([self, presenter, redirectToSettings, completion, granted] {
                // On a grant the unchecked showCamera runs, and its outcome goes through report to
                // completion_.
                if (granted) {
                    if (self && presenter)
                        self->showCamera(*presenter);
                    return;
                }
                if (redirectToSettings && self && presenter)
                    self->showPermissionsPopup(*presenter);
                if (completion)
                    completion(ImagePickerResult::accessDenied());
            });
        });
        return;
    }
    case Status::restricted:
    case Status::denied:
        if (redirectToSettings)
            showPermissionsPopup(source);
        report(ImagePickerResult::accessDenied());
        return;
    case Status::authorized:
        showCamera(source);
        return;
    }
}

void ImagePickerService::showCamera(ViewController& source)
{
    // Posted so that the camera opens on the main scheduler; availability is checked again there,
    // and a missing camera ends with no result reported.
    main_.post([self = QPointer<ImagePickerService>(this), presenter = QPointer<ViewController>(&source)] {
        if (!self || !presenter || !self->camera_.isAvailable())
            return;
        const CameraDevice::Texts texts { .takePhoto = title(ImageActionSheetType::takePhoto),
                                          .cancel = localizedString(Localizations::General::vimbleCancel) };
        self->camera_.capturePhoto(presenter->view(), texts, [self](std::optional<QImage> photo) {
            if (!self)
                return;
            if (!photo) {
                self->report(ImagePickerResult::cancel());
                return;
            }
            // A photo taken is a pick of its own, later than any still being read.
            self->turns_->take();
            // A null image counts as an unreadable photo and is reported as wrongAvatarFormat.
            if (photo->isNull())
                self->failLoadImage();
            else
                self->report(ImagePickerResult::picked(std::make_shared<const QImage>(std::move(*photo))));
        });
    });
}

void ImagePickerService::showImagePicker(ViewController& source, Completion completion)
{
    completion_ = std::move(completion);
    main_.post([self = QPointer<ImagePickerService>(this), presenter = QPointer<ViewController>(&source)] {
        if (!self || !presenter)
            return;
        // A dialog from an earlier call is scheduled for deletion, so each service has one library
        // dialog at a time.
        if (self->filePicker_)
            self->filePicker_->deleteLater();
        auto* picker = new ImageFilePicker(ImageFilePicker::Source::photoLibrary,
                                           imageFilePickerTexts(ImageFilePicker::Source::photoLibrary), self);
        self->filePicker_ = picker;
        connect(picker, &ImageFilePicker::picked, self, [self, picker](const QUrl& file) {
            // The dialog deletes itself after a choice or a cancel; filePicker_ is a guarded
            // pointer and reads null afterwards.
            picker->deleteLater();
            self->load(file);
        });
        connect(picker, &ImageFilePicker::cancelled, picker, &QObject::deleteLater);
        picker->open(presenter->view());
    });
}

void ImagePickerService::load(const QUrl& file)
{
    // The turn is taken before the extension check, so even a rejected file supersedes an earlier
    // pick that is still loading.
    const PhotoPickTurns::Turn turn = turns_->take();
    if (!isPhotoFile(file)) {
        failLoadImage();
        return;
    }
    QPointer<ImagePickerService> self(this);
    Scheduler* main = &main_;
    work_.post([self, main, turns = turns_, turn, path = file.toLocalFile(), limits = limits_] {
        // Decoding applies the size cap and allocation limit in limits_; any result that is not an
        // image becomes failLoadImage on the main scheduler.
        auto decoded = ImageCodec::decodeFile(path, limits);
        main->post([self, turns, turn, decoded = std::move(decoded)]() mutable {
            // A later pick may have been read first.
            if (!self || !turns->isLatest(turn))
                return;
            if (auto* image = std::get_if<QImage>(&decoded))
                self->report(ImagePickerResult::picked(std::make_shared<const QImage>(std::move(*image))));
            else
                self->failLoadImage();
        });
    });
}

void ImagePickerService::showPermissionsPopup(ViewController& source)
{
    showPermissionsPopup(source, main_);
}

void ImagePickerService::showPermissionsPopup(ViewController& source, Scheduler& main)
{
    // The alert is dropped when the presenter is gone by the time the posted task runs.
    main.post([presenter = QPointer<ViewController>(&source)] {
        if (!presenter)
            return;
        // Fixed English texts, like the system's own wording of this case.
        auto alert = std::make_shared<AlertController>(QStringLiteral("Error"), QStringLiteral("Photo settings permissions denied"),
                                                       AlertController::Style::alert);
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Ok")));
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("Settings"), AlertAction::Style::defaultStyle,
                                                       [](const AlertAction&) { ApplicationExtensions::openSettings(); }));
        presenter->present(alert, true);
    });
}

void ImagePickerService::failLoadImage()
{
    report(ImagePickerResult::failed(wrongAvatarFormat));
}

void ImagePickerService::report(const ImagePickerResult& result)
{
    // Results raised off the main thread, for example by the camera's callbacks, are posted back;
    // a service destroyed meanwhile reports nothing.
    if (!onMainThread()) {
        main_.post([self = QPointer<ImagePickerService>(this), result] {
            if (self)
                self->report(result);
        });
        return;
    }
    // Without a stored completion the result is dropped.
    if (completion_)
        completion_(result);
}

} // namespace vimble
