#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>
#include <utility>

namespace vimble {

class Scheduler;

/// Turns a picked photo into JPEG data for upload, within a size budget where it can: the photo
/// is first scaled down to fit `targetSize`, then encoded at the first of the qualities 0.3, 0.2
/// and 0.1 that fits the budget, or else at a quality searched to land near 0.85 MB. Holds no
/// state that changes, so one resizer serves any thread.
class PhotoResizer {
public:
    /// JPEG data of an image at a quality from 0 to 1; empty when it cannot be encoded.
    using Encoder = std::function<QByteArray(const QImage& image, qreal quality)>;

    explicit PhotoResizer(QSizeF targetSize = {}, int targetCompressSizeInKB = 1000, Encoder encoder = {});

    QSizeF targetSize() const { return targetSize_; }
    int targetCompressSizeInKB() const { return targetCompressSizeInKB_; }

    /// Never fails, but the data is empty when the photo cannot be encoded, which callers report
    /// as a failure. A KB is 1000 bytes here.
    QByteArray compress(const QImage& image) const;
    /// The same on `work`, the result delivered on `main`.
    void compress(QImage image, std::function<void(const QByteArray&)> completion, Scheduler& work, Scheduler& main) const;
    /// Off the main thread, delivered on the main loop.
    void compress(QImage image, std::function<void(const QByteArray&)> completion) const;

    /// JPEG data near `sizeInMB` (a MB being 1024 × 1024 bytes): the full quality when it is under
    /// the window's top, else a search on quality for a size in the window, else the quality 0.5.
    /// None when the photo cannot be encoded.
    std::optional<QByteArray> resizeToApprox(const QImage& image, double sizeInMB, double deltaInMB = 0.2) const;
    /// JPEG data at full quality under `sizeInKB` (a KB being 1024 bytes) with `allowedMargin`,
    /// reached by scaling the photo down step by step. Empty for a budget of 10 KB or less, when
    /// the photo cannot be encoded, or when the scale falls to 0.05 first.
    QByteArray compressTo(const QImage& image, int sizeInKB, qreal allowedMargin = 0.2) const;

private:
    /// The data at `quality` and its size in KB; none when the encoder gives nothing.
    std::optional<std::pair<QByteArray, qint64>> getJPEGDataSize(const QImage& image, qreal quality) const;

    QSizeF targetSize_;
    int targetCompressSizeInKB_;
    Encoder encoder_;
};

} // namespace vimble
