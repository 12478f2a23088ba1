#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace vimble {

/// How a camera or library pick ended. A picked file arrives loaded, as an image.
struct ImagePickerResult {
    enum class Kind { image, failed, cancel, accessDenied };

    Kind kind;
    /// The photo of an `image` result.
    std::shared_ptr<const QImage> image;
    /// The reason of a `failed` result: "wrongAvatarFormat".
    QString message;

    static ImagePickerResult picked(std::shared_ptr<const QImage> image) { return { Kind::image, std::move(image), {} }; }
    static ImagePickerResult failed(QString message) { return { Kind::failed, nullptr, std::move(message) }; }
    static ImagePickerResult cancel() { return { Kind::cancel, nullptr, {} }; }
    static ImagePickerResult accessDenied() { return { Kind::accessDenied, nullptr, {} }; }
};

} // namespace vimble
