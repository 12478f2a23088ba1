#pragma once

#include "Platform/Imaging/ImageCodec.h"
#include "Platform/Ui/ImageFilePicker.h"
#include "Presentation/Common/Utility/ImagePickerResult.h"
#include "Presentation/Common/Utility/PhotoPickTurns.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace vimble {

class CameraDevice;
class Scheduler;
class ViewController;

/// Gets a photo from the camera, with its permission, or from the photo library (an image file
/// dialog). Each call's completion replaces the last one, and every later result goes to it, on
/// the main thread. A picked file is read and decoded off the main thread, within a size cap and
/// an allocation limit; its result is dropped when a later pick has taken its turn meanwhile.
class ImagePickerService : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(const ImagePickerResult&)>;

    /// The only reason a failed pick gives.
    static inline const QString wrongAvatarFormat = QStringLiteral("wrongAvatarFormat");

    ImagePickerService();
    /// `work` reads picked files, `main` is where results and presentations go.
    ImagePickerService(CameraDevice& camera, Scheduler& work, Scheduler& main, ImageCodec::Limits limits = {});
    ~ImagePickerService() override;

    /// Whether the camera may be used: there is one and access is granted.
    static bool cameraIsAvailable(CameraDevice& camera);

    /// The camera after its permission: asked for when undecided; when refused, `accessDenied`,
    /// after an alert that explains it when `redirectToSettings`.
    void showCamera(ViewController& source, bool redirectToSettings, Completion completion);
    /// The camera without looking at the permission; nothing happens without a camera.
    void showCamera(ViewController& source);
    /// The photo library. Closing it without a choice reports nothing.
    void showImagePicker(ViewController& source, Completion completion);
    /// The alert that camera access was denied.
    void showPermissionsPopup(ViewController& source);
    static void showPermissionsPopup(ViewController& source, Scheduler& main);
    /// Reports `failed` with `wrongAvatarFormat`.
    void failLoadImage();

    /// The library dialog while it is open.
    ImageFilePicker* imageFilePicker() const;

    /// The turns this service's picks take, shared with the screen's other sources.
    void setTurns(std::shared_ptr<PhotoPickTurns> turns) { turns_ = std::move(turns); }

private:
    void report(const ImagePickerResult& result);
    void load(const QUrl& file);

    CameraDevice& camera_;
    Scheduler& work_;
    Scheduler& main_;
    const ImageCodec::Limits limits_;
    Completion completion_;
    QPointer<ImageFilePicker> filePicker_;
    std::shared_ptr<PhotoPickTurns> turns_ = std::make_shared<PhotoPickTurns>();
};

} // namespace vimble
