#pragma once

#include "Platform/Imaging/ImageCodec.h"
#include "Presentation/Common/Utility/PhotoPickTurns.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace vimble {

class ImageDocumentDelegate;
class ImageFilePicker;
class Scheduler;
class ViewController;

/// Picks an image from the files: one image file dialog, kept and opened again on every call.
/// The file is read off the main thread within a size cap and an allocation limit and passed
/// through JPEG at full quality, so the photo arrives as it will be sent, without transparency;
/// the delegate hears of it, or of a file that does not read as an image, on the main thread,
/// unless a later pick has taken its turn meanwhile.
class ImageDocumentPickerService : public QObject {
    Q_OBJECT

public:
    ImageDocumentPickerService();
    ImageDocumentPickerService(Scheduler& work, Scheduler& main, ImageCodec::Limits limits = {});
    ~ImageDocumentPickerService() override;

    std::weak_ptr<ImageDocumentDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ImageDocumentDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The turns this service's picks take, shared with the screen's other sources.
    void setTurns(std::shared_ptr<PhotoPickTurns> turns) { turns_ = std::move(turns); }

    ImageFilePicker& pickerController() const { return *pickerController_; }
    /// Opens the dialog over `source`; nothing happens while it is open already.
    void showPicker(ViewController& source);

private:
    void documentPicked(const QUrl& file);

    ImageFilePicker* pickerController_;
    std::weak_ptr<ImageDocumentDelegate> delegate_;
    Scheduler& work_;
    Scheduler& main_;
    const ImageCodec::Limits limits_;
    std::shared_ptr<PhotoPickTurns> turns_ = std::make_shared<PhotoPickTurns>();
};

} // namespace vimble
