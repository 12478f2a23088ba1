/*
 * Carries one picked photo from pick to uploaded file id. `start` marks the photo loading in the
 * slot and hands it to the compressor, `send` posts the bytes, and `uploaded` writes the id and
 * then the success state. Before each step, `shown` checks that the slot still holds that very
 * image object, so a later pick or a deletion beats an earlier photo's callbacks. Each callback
 * holds the upload only weakly.
 */
#include "Presentation/Photos/PickedPhotoUpload.h"

#include "API/FilesAPIProvider.h"
#include "Common/NetworkError.h"
#include "Network/APIErrorHandlerViewInput.h"
#include "Network/ViewAlertAction.h"

namespace vimble {

PickedPhotoUpload::PickedPhotoUpload(std::shared_ptr<FilesAPIProvider> files, Compress compress, Slot slot,
                                     FailureHandlerFactory failureHandlers)
    : files_(std::move(files))
    , compress_(std::move(compress))
    , slot_(std::move(slot))
    , failureHandlers_(std::move(failureHandlers))
{
}

void PickedPhotoUpload::start(const Image& image)
{
    // Without a way to compress there is nothing to send.
    if (!image || !compress_)
        return;
    // The slot shows the photo at once with no id. The core counts the photo valid only once
    // `uploaded` writes the id, so a save waits for the upload.
    slot_.write(LocalAvatarModel { image, std::nullopt, AvatarState::loading });
    // If the object is not owned by a shared_ptr, this weak pointer is empty and the compressed
    // bytes are dropped. The image is captured so `send` can compare it with the slot.
    std::weak_ptr<PickedPhotoUpload> weak = weak_from_this();
    compress_(image, [weak, image](const QByteArray& data) {
        if (auto self = weak.lock())
            self->send(image, data);
    });
}

void PickedPhotoUpload::send(const Image& image, const QByteArray& data)
{
    // A later pick or a deletion came while this photo was compressed: it is dropped unsent.
    if (!shown(image))
        return;
    // Empty bytes mean the compressor could not produce data. The photo leaves the slot and a
    // generic alert shows instead.
    if (data.isEmpty()) {
        remove(image);
        if (auto view = alertView_.lock())
            view->showAlert(NetworkError::somethingWasWrong());
        return;
    }
    std::weak_ptr<PickedPhotoUpload> weak = weak_from_this();
    auto removePhoto = [weak, image](const NetworkError&) {
        if (auto self = weak.lock())
            self->remove(image);
    };
    // An upload failure shows an alert over the screen. The alert's action then removes this
    // photo, but only if it is still the one shown.
    auto handler = failureHandlers_.make(failureView_, std::make_shared<ViewAlertAction>(alertView_, removePhoto));
    files_->uploadFile(UploadFileRequest { data }, std::move(handler), [weak, image](const APIFile& file) {
        if (auto self = weak.lock())
            self->uploaded(image, file.id);
    });
}

void PickedPhotoUpload::uploaded(const Image& image, qint64 fileId)
{
    // The id first, then the state: the edit becomes valid as soon as the id is known.
    if (auto photo = shown(image)) {
        photo->id = fileId;
        slot_.write(photo);
    }
    // The slot is read again after the id write. The photo it returns already carries the id, so
    // the success write keeps it. If the slot no longer holds this image, the write is skipped.
    if (auto photo = shown(image)) {
        photo->state = AvatarState::success;
        slot_.write(photo);
    }
}

void PickedPhotoUpload::remove(const Image& image)
{
    if (shown(image))
        slot_.write(std::nullopt);
}

std::optional<LocalAvatarModel> PickedPhotoUpload::shown(const Image& image) const
{
    auto photo = slot_.read();
    // This compares pointers, not pixels: the same picture picked twice is two different photos.
    if (!photo || photo->image != image)
        return std::nullopt;
    return photo;
}

} // namespace vimble
