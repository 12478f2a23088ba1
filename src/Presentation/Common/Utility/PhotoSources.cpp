/*
 * Joins an action sheet, a camera and library picker and a document picker into one photo source
 * for a screen. `make` creates the object as a shared pointer and only then registers it as
 * delegate of the sheet and the document service, and gives the picker and document service the
 * same turns object. `showAlert` remembers the screen and shows the sheet. The chosen action
 * arrives in `didSelectAction`, which opens a source over that screen. Results come back through a
 * completion or the document delegate calls, and reach the handlers through `picked` or `failed`.
 */
#include "Presentation/Common/Utility/PhotoSources.h"

#include "Platform/Ui/ViewController.h"
#include "Presentation/Common/Utility/ImageAlertControllerService.h"
#include "Presentation/Common/Utility/ImageDocumentPickerService.h"
#include "Presentation/Common/Utility/ImagePickerService.h"

namespace vimble {

std::shared_ptr<PhotoSources> PhotoSources::make()
{
    // The default services; the other overload takes injected ones.
    return make(std::make_unique<ImageAlertControllerService>(), std::make_unique<ImagePickerService>(),
                std::make_unique<ImageDocumentPickerService>());
}

std::shared_ptr<PhotoSources> PhotoSources::make(std::unique_ptr<ImageAlertControllerService> sheet,
                                                 std::unique_ptr<ImagePickerService> picker,
                                                 std::unique_ptr<ImageDocumentPickerService> documents)
{
    // The constructor is private, so `new` is used instead of `std::make_shared`. The delegates
    // are set here rather than in the constructor because `weak_from_this` has nothing to give
    // until a shared pointer owns the object.
    std::shared_ptr<PhotoSources> sources(new PhotoSources(std::move(sheet), std::move(picker), std::move(documents)));
    sources->sheet_->setDelegate(sources);
    sources->documents_->setDelegate(sources);
    // The picker and the document picker share one turns object, and the delete case below takes
    // from it as well.
    sources->picker_->setTurns(sources->turns_);
    sources->documents_->setTurns(sources->turns_);
    return sources;
}

PhotoSources::PhotoSources(std::unique_ptr<ImageAlertControllerService> sheet,
                           std::unique_ptr<ImagePickerService> picker,
                           std::unique_ptr<ImageDocumentPickerService> documents)
    : sheet_(std::move(sheet))
    , picker_(std::move(picker))
    , documents_(std::move(documents))
{
}

PhotoSources::~PhotoSources() = default;

void PhotoSources::showAlert(ViewController& source, bool isHasPhoto, QWidget* anchor)
{
    // Held as a `QPointer`, so if the screen is destroyed before an action is chosen,
    // `didSelectAction` finds null and does nothing.
    source_ = &source;
    sheet_->showAlert(source, isHasPhoto, anchor);
}

void PhotoSources::didSelectAction(ImageActionSheetType type)
{
    ViewController* source = source_;
    if (!source)
        return;
    // The completion holds the sources weakly, so a pick that ends after the sources are destroyed
    // is dropped.
    std::weak_ptr<PhotoSources> weak = weak_from_this();
    // A cancelled or refused pick leaves the screen as it is.
    auto completion = [weak](const ImagePickerResult& result) {
        auto self = weak.lock();
        if (!self)
            return;
        // Result kinds other than image and failed end here without calling any handler.
        if (result.kind == ImagePickerResult::Kind::image)
            self->picked(result.image);
        else if (result.kind == ImagePickerResult::Kind::failed)
            self->failed();
    };
    switch (type) {
    case ImageActionSheetType::takePhoto:
        picker_->showCamera(*source, true, std::move(completion));
        break;
    case ImageActionSheetType::chooseFiles:
        // There is no completion here; the document picker reports back through `didPickDocument`
        // or `didFailToPickDocument`.
        documents_->showPicker(*source);
        break;
    case ImageActionSheetType::photoLibrary:
        picker_->showImagePicker(*source, std::move(completion));
        break;
    case ImageActionSheetType::delete_:
        // Whatever is still being read was picked before the photo was deleted.
        turns_->take();
        if (handlers_.deleted)
            handlers_.deleted();
        break;
    case ImageActionSheetType::cancel:
        break;
    }
}

void PhotoSources::didPickDocument(const std::shared_ptr<const QImage>& image)
{
    picked(image);
}

void PhotoSources::didFailToPickDocument()
{
    failed();
}

void PhotoSources::failed() const
{
    if (handlers_.failed)
        handlers_.failed();
}

void PhotoSources::picked(const std::shared_ptr<const QImage>& image) const
{
    // A null image is dropped. Every handler is optional, and one left unset is skipped.
    if (image && handlers_.picked)
        handlers_.picked(image);
}

} // namespace vimble
