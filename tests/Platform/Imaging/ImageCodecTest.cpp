/*
 * Tests ImageCodec. decodeFile and decode return a Decoded variant of a QImage or a Failure:
 * unreadable, tooLarge or undecodable. File decoding is bounded by Limits on bytes and on
 * allocation, and decoding applies the orientation tag. jpegData encodes at a quality from 0 to 1
 * and drops transparency. resized scales by a factor, giving nullopt when nothing would be left.
 * scaledToFit shrinks into bounds, keeping the aspect ratio.
 */
#include "Platform/Imaging/ImageCodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vimble;

namespace {

// The fixed seed 7 gives the same pixels on every run. Random pixels barely compress, so the
// encoded size grows with the pixel count. OR-ing 0xFF000000 keeps every pixel opaque.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return image;
}

// Writes the image into memory in the given format. The transformation is written along with it,
// so decoding can be checked against it.
QByteArray encoded(const QImage& image, const char* format,
                   QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transformation);
    writer.write(image);
    return data;
}

// Names the outcome as a string, so EXPECT_STREQ prints which outcome came back for a failing
// case.
const char* failureName(const ImageCodec::Decoded& decoded)
{
    if (std::holds_alternative<QImage>(decoded))
        return "image";
    switch (std::get<ImageCodec::Failure>(decoded)) {
    case ImageCodec::Failure::unreadable:
        return "unreadable";
    case ImageCodec::Failure::tooLarge:
        return "tooLarge";
    case ImageCodec::Failure::undecodable:
        return "undecodable";
    }
    return "?";
}

} // namespace

TEST(ImageCodec, DecodesLocalFilesWithinTheirLimits)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto write = [&](const char* name, const QByteArray& data) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return folder.filePath(name);
    };
    const QByteArray png = encoded(noise(40, 30), "png");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>";
    // Plain colour packs small, so only the pixel count is large.
    QImage wide(3000, 3000, QImage::Format_RGB32);
    wide.fill(Qt::white);

    // A 64 KiB cap on file bytes and an allocation limit of 16. A 300×300 noise PNG is far above
    // the byte cap. The 3000×3000 white picture is small on disk but over the limit by its pixels.
    const ImageCodec::Limits limits { 64 * 1024, 16 };
    const struct {
        const char* name;
        QString path;
        const char* outcome;
    } cases[] {
        { "png", write("photo.png", png), "image" },
        { "jpegWithCapitalExtension", write("IMG.JPG", encoded(noise(40, 30), "jpeg")), "image" },
        { "notAPicture", write("notes.png", "just some words"), "undecodable" },
        { "vectorDocument", write("drawing.svg", svg), "undecodable" },
        { "missing", folder.filePath("absent.png"), "unreadable" },
        { "folder", folder.path(), "unreadable" },
        { "fileOverTheByteCap", write("big.png", encoded(noise(300, 300), "png")), "tooLarge" },
        { "pixelsOverTheAllocationLimit", write("wide.png", encoded(wide, "png")), "tooLarge" },
    };
    // An uppercase .JPG decodes, and text named .png is undecodable. An SVG is refused as
    // undecodable even though it is a picture. A missing path and a folder are both unreadable.
    for (const auto& c : cases) {
        const auto decoded = ImageCodec::decodeFile(c.path, limits);
        EXPECT_STREQ(failureName(decoded), c.outcome) << c.name;
    }
    EXPECT_EQ(std::get<QImage>(ImageCodec::decodeFile(folder.filePath("photo.png"), limits)).size(), QSize(40, 30));
}

TEST(ImageCodec, DrawsPhotosUprightAsTheirOrientationTagSays)
{
    const QByteArray rotated = encoded(noise(40, 30), "jpeg", QImageIOHandler::TransformationRotate90);
    const auto decoded = ImageCodec::decode(rotated, 16);
    ASSERT_TRUE(std::holds_alternative<QImage>(decoded));
    // The rotate-90 tag makes the 40×30 image decode as 30×40.
    EXPECT_EQ(std::get<QImage>(decoded).size(), QSize(30, 40));
}

TEST(ImageCodec, JpegQualityTradesBytesAndDropsTransparency)
{
    const QImage image = noise(120, 80);
    // Qualities 0.1 and 0.9 on the same noise: the lower quality must give fewer bytes. A null
    // image gives empty data rather than a failure value.
    const QByteArray low = ImageCodec::jpegData(image, 0.1);
    const QByteArray high = ImageCodec::jpegData(image, 0.9);
    ASSERT_FALSE(low.isEmpty());
    EXPECT_LT(low.size(), high.size());
    EXPECT_TRUE(ImageCodec::jpegData(QImage(), 1.0).isEmpty());

    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // JPEG keeps no alpha, so a fully transparent image comes back opaque, without an alpha
    // channel, at its 10×10 size.
    const auto back = ImageCodec::decode(ImageCodec::jpegData(clear, 1.0), 16);
    ASSERT_TRUE(std::holds_alternative<QImage>(back));
    EXPECT_FALSE(std::get<QImage>(back).hasAlphaChannel());
    EXPECT_EQ(std::get<QImage>(back).size(), QSize(10, 10));
}

TEST(ImageCodec, ResizesByFactorAndDownToBounds)
{
    const QImage image = noise(400, 300);
    // Scaling 400×300 by 0.5 gives 200×150 and drops alpha by default. Passing false keeps it.
    EXPECT_EQ(ImageCodec::resized(image, 0.5)->size(), QSize(200, 150));
    EXPECT_FALSE(ImageCodec::resized(image, 0.5)->hasAlphaChannel());
    EXPECT_TRUE(ImageCodec::resized(image, 0.5, false)->hasAlphaChannel());
    // 0.001 of 400×300 is under one pixel, so nullopt. A zero factor and a null image give nullopt
    // too.
    EXPECT_EQ(ImageCodec::resized(image, 0.001), std::nullopt);
    EXPECT_EQ(ImageCodec::resized(image, 0), std::nullopt);
    EXPECT_EQ(ImageCodec::resized(QImage(), 1), std::nullopt);

    const QSize bounds(1080, 1920);
    // 4000×3000 into 1080×1920 is limited by width: 1080/4000 = 0.27 and 3000 × 0.27 = 810.
    // 1500×4000 is limited by height: 1920/4000 = 0.48 and 1500 × 0.48 = 720.
    EXPECT_EQ(ImageCodec::scaledToFit(noise(4000, 3000), bounds).size(), QSize(1080, 810));
    EXPECT_EQ(ImageCodec::scaledToFit(noise(1500, 4000), bounds).size(), QSize(720, 1920));
    // An image already inside the bounds comes back with the same pixel data, not a copy. Empty
    // bounds leave the size as it is.
    EXPECT_EQ(ImageCodec::scaledToFit(image, bounds).constBits(), image.constBits());
    EXPECT_EQ(ImageCodec::scaledToFit(image, QSize()).size(), image.size());
}
