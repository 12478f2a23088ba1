#pragma once

#include "Presentation/Navigation/FailureHandlerFactory.h"
#include "Presentation/Photos/LocalAvatarModel.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class QImage;

namespace vimble {

class APIErrorHandlerViewInput;
class FailureHandlerViewInput;
class FilesAPIProvider;

/// Uploads the photos a user picks on a screen, one request per photo. The photo shows as
/// uploading at once; only the photo still shown once compressed is sent, and an answer lands
/// only while that very photo is still the one shown, so a later pick or a deletion is never
/// overwritten by an earlier pick, its upload's answer or failure. A failure shows in an alert
/// over the screen and removes the photo.
/// Built with `std::make_shared`; what is still running when it goes lands nowhere. Main thread.
class PickedPhotoUpload : public std::enable_shared_from_this<PickedPhotoUpload> {
public:
    using Image = std::shared_ptr<const QImage>;
    /// Turns the photo into the bytes to send and hands them over on the main thread, at once or
    /// later; empty bytes when it cannot.
    using Compress = std::function<void(const Image&, std::function<void(const QByteArray&)>)>;
    /// Where the screen keeps its picked photo.
    struct Slot {
        std::function<std::optional<LocalAvatarModel>()> read;
        std::function<void(std::optional<LocalAvatarModel>)> write;
    };

    PickedPhotoUpload(std::shared_ptr<FilesAPIProvider> files, Compress compress, Slot slot,
                      FailureHandlerFactory failureHandlers);

    /// The screen the failures show over.
    template <class View>
    void setView(const std::shared_ptr<View>& view)
    {
        failureView_ = view;
        alertView_ = view;
    }

    void start(const Image& image);

private:
    void send(const Image& image, const QByteArray& data);
    void uploaded(const Image& image, qint64 fileId);
    void remove(const Image& image);
    /// The slot's photo when it is `image`.
    std::optional<LocalAvatarModel> shown(const Image& image) const;

    std::shared_ptr<FilesAPIProvider> files_;
    Compress compress_;
    Slot slot_;
    FailureHandlerFactory failureHandlers_;
    std::weak_ptr<FailureHandlerViewInput> failureView_;
    std::weak_ptr<APIErrorHandlerViewInput> alertView_;
};

} // namespace vimble
