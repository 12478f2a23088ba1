/*
 * Decodes still images from bytes or local files into a QImage or a Failure, encodes JPEG data and
 * resizes images. decodeFile bounds how much of the file it reads, then hands the bytes to decode,
 * which wraps them in a read-only buffer for decodeFrom.
 */
#include "Platform/Imaging/ImageCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace vimble {

namespace {

// Refuses before decoding when the declared size needs more than the limit at 4 bytes a pixel.
// With 256 megabytes, 268,435,456 bytes: 8000×8000 needs 256,000,000 and goes on; 9000×9000 needs
// 324,000,000 and is tooLarge.
ImageCodec::Decoded decodeFrom(QIODevice& device, int allocationLimitMegabytes)
{
    QImageReader reader(&device);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // Applies the orientation tag, so a rotated photo comes out upright.
    reader.setAutoTransform(true);
    // Pictures only: vector documents from outside are not rendered.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg"))
        return ImageCodec::Failure::undecodable;
    const QSize size = reader.size();
    // An invalid size, when the header gives none, skips this check and leaves only the reader's
    // own allocation limit.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(allocationLimitMegabytes) * 1024 * 1024)
        return ImageCodec::Failure::tooLarge;
    QImage image = reader.read();
    if (image.isNull())
        return ImageCodec::Failure::undecodable;
    return image;
}

} // namespace

ImageCodec::Decoded ImageCodec::decode(const QByteArray& data, int allocationLimitMegabytes)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(buffer, allocationLimitMegabytes);
}

ImageCodec::Decoded ImageCodec::decodeFile(const QString& path, const Limits& limits)
{
    if (!QFileInfo(path).isFile())
        return Failure::unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure::unreadable;
    if (file.size() > limits.maximumBytes)
        return Failure::tooLarge;
    // Read with a bound: the file may grow after its size was taken.
    const QByteArray data = file.read(limits.maximumBytes + 1);
    // Reading one byte past the limit shows growth: exactly maximumBytes + 1 bytes means the file
    // is over.
    if (data.size() > limits.maximumBytes)
        return Failure::tooLarge;
    if (file.error() != QFileDevice::NoError)
        return Failure::unreadable;
    return decode(data, limits.allocationLimitMegabytes);
}

QByteArray ImageCodec::jpegData(const QImage& image, qreal quality)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A quality of 0.85 becomes 85; out of range, 1.4 clamps to 100.
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    if (!writer.write(image))
        return {};
    return data;
}

std::optional<QImage> ImageCodec::resized(const QImage& image, qreal factor, bool opaque)
{
    // Sizes round down: 101 × 0.5 gives 50, and 200 × 0.004 gives 0, an empty size and so no
    // image.
    const QSize size(int(std::floor(image.width() * factor)), int(std::floor(image.height() * factor)));
    if (image.isNull() || size.isEmpty())
        return std::nullopt;
    QImage canvas(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Filling first puts black behind the transparent parts of a source drawn onto an opaque
    // canvas.
    canvas.fill(opaque ? Qt::black : Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.end();
    return canvas;
}

QImage ImageCodec::scaledToFit(const QImage& image, const QSize& bounds)
{
    // Only shrinks; 300×200 in 100×100 bounds becomes 100×66.
    if (bounds.isEmpty() || (image.width() <= bounds.width() && image.height() <= bounds.height()))
        return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace vimble
