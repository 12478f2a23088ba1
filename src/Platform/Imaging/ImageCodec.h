#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <variant>

class QSize;

namespace vimble {

/// Decoding, JPEG encoding and resizing of still images, safe on any thread. Decoding reads
/// pictures only, never vector documents, within an allocation limit, and draws them upright as
/// their orientation tag says.
class ImageCodec {
public:
    ImageCodec() = delete;

    enum class Failure { unreadable, tooLarge, undecodable };
    using Decoded = std::variant<QImage, Failure>;

    struct Limits {
        /// Photos straight from a camera run to a few tens of megabytes.
        qint64 maximumBytes = 50 * 1024 * 1024;
        int allocationLimitMegabytes = 256;
    };

    static Decoded decode(const QByteArray& data, int allocationLimitMegabytes);
    /// The picture in the local file at `path`; a file above `limits.maximumBytes` is refused
    /// before it is read.
    static Decoded decodeFile(const QString& path, const Limits& limits);

    /// JPEG data at `quality`, 0 to 1; empty when the image cannot be encoded. Transparency is
    /// lost: JPEG has none.
    static QByteArray jpegData(const QImage& image, qreal quality);

    /// The image scaled by `factor` in both directions, without transparency when `opaque`; none
    /// when no whole pixel would remain.
    static std::optional<QImage> resized(const QImage& image, qreal factor, bool opaque = true);
    /// The image scaled down, proportions kept, to fit inside `bounds`; the very image when it
    /// fits already or the bounds are empty.
    static QImage scaledToFit(const QImage& image, const QSize& bounds);
};

} // namespace vimble
