#pragma once

#include <QImage>

#include <memory>

namespace vimble {

/// Hears of an image picked from the files.
class ImageDocumentDelegate {
public:
    virtual ~ImageDocumentDelegate() = default;

    virtual void didPickDocument(const std::shared_ptr<const QImage>& image) = 0;
    /// The picked file does not read as an image.
    virtual void didFailToPickDocument() { }
};

} // namespace vimble
