/*
 * Runs the files image picker. The dialog's picked signal leads to documentPicked, which takes a
 * turn and then decodes the file on the work scheduler. It re-encodes the image as full-quality
 * JPEG, decodes that again and posts the image or a failure to the main scheduler. There the
 * delegate hears of it only if the service still exists and the turn is still the latest.
 */
#include "Presentation/Common/Utility/ImageDocumentPickerService.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/ImageFilePicker.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Common/Utility/ImageDocumentDelegate.h"
#include "Presentation/Common/Utility/ImageFilePickerTexts.h"

#include <QPointer>

namespace vimble {

ImageDocumentPickerService::ImageDocumentPickerService()
    : ImageDocumentPickerService(Scheduler::global(), UiEnvironment::scheduler())
{
}

ImageDocumentPickerService::ImageDocumentPickerService(Scheduler& work, Scheduler& main, ImageCodec::Limits limits)
    : pickerController_(
          new ImageFilePicker(ImageFilePicker::Source::files, imageFilePickerTexts(ImageFilePicker::Source::files), this))
    , work_(work)
    , main_(main)
    , limits_(limits)
{
    // The dialog is created once and parented to the service, so each showPicker reopens the same
    // one.
    connect(pickerController_, &ImageFilePicker::picked, this, &ImageDocumentPickerService::documentPicked);
}

ImageDocumentPickerService::~ImageDocumentPickerService() = default;

void ImageDocumentPickerService::showPicker(ViewController& source)
{
    pickerController_->open(source.view());
}

void ImageDocumentPickerService::documentPicked(const QUrl& file)
{
    QPointer<ImageDocumentPickerService> self(this);
    Scheduler* main = &main_;
    // The turn is taken on the calling thread before the slow read, so picks are ordered by when
    // they were chosen, not by when their decoding ends.
    const PhotoPickTurns::Turn turn = turns_->take();
    // Every pick ends in a photo or in a failure the delegate hears of, on the main thread, while
    // it is still the latest: a later one may have been read first.
    auto deliver = [self, main, turns = turns_, turn](std::shared_ptr<const QImage> image) {
        main->post([self, turns, turn, image = std::move(image)] {
            if (!self || !turns->isLatest(turn))
                return;
            if (auto delegate = self->delegate_.lock()) {
                if (image)
                    delegate->didPickDocument(image);
                else
                    delegate->didFailToPickDocument();
            }
        });
    };
    // A remote URL has no local path to read, so it goes straight to didFailToPickDocument.
    if (!file.isLocalFile()) {
        deliver(nullptr);
        return;
    }
    work_.post([deliver, path = file.toLocalFile(), limits = limits_] {
        const auto read = ImageCodec::decodeFile(path, limits);
        if (!std::holds_alternative<QImage>(read)) {
            deliver(nullptr);
            return;
        }
        // The second decode applies only the allocation limit, since the JPEG bytes are already in
        // memory; a failure there also ends in didFailToPickDocument.
        const auto sent = ImageCodec::decode(ImageCodec::jpegData(std::get<QImage>(read), 1.0), limits.allocationLimitMegabytes);
        const auto* image = std::get_if<QImage>(&sent);
        deliver(image ? std::make_shared<const QImage>(*image) : nullptr);
    });
}

} // namespace vimble
