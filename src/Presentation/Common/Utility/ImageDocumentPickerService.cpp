#include "Presentation/Common/Utility/ImageDocumentPickerService.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/ImageFilePicker.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Common/Utility/ImageDocumentDelegate.h"

#include <QPointer>

namespace vimble {

ImageDocumentPickerService::ImageDocumentPickerService()
    : ImageDocumentPickerService(Scheduler::global(), UiEnvironment::scheduler())
{
}

ImageDocumentPickerService::ImageDocumentPickerService(Scheduler& work, Scheduler& main, ImageCodec::Limits limits)
    : pickerController_(new ImageFilePicker(ImageFilePicker::Source::files, this))
    , work_(work)
    , main_(main)
    , limits_(limits)
{
    connect(pickerController_, &ImageFilePicker::picked, this, &ImageDocumentPickerService::documentPicked);
}

ImageDocumentPickerService::~ImageDocumentPickerService() = default;

void ImageDocumentPickerService::showPicker(ViewController& source)
{
    pickerController_->open(source.view());
}

void ImageDocumentPickerService::documentPicked(const QUrl& file)
{
    if (!file.isLocalFile())
        return;
    QPointer<ImageDocumentPickerService> self(this);
    Scheduler* main = &main_;
    work_.post([self, main, path = file.toLocalFile(), limits = limits_] {
        const auto read = ImageCodec::decodeFile(path, limits);
        if (!std::holds_alternative<QImage>(read))
            return;
        const auto sent = ImageCodec::decode(ImageCodec::jpegData(std::get<QImage>(read), 1.0), limits.allocationLimitMegabytes);
        const auto* image = std::get_if<QImage>(&sent);
        if (!image)
            return;
        main->post([self, image = std::make_shared<const QImage>(*image)] {
            if (!self)
                return;
            if (auto delegate = self->delegate_.lock())
                delegate->didPickDocument(image);
        });
    });
}

} // namespace vimble
