/*
 * Turns a photo into JPEG bytes within a size budget, with all encoding done through encoder_,
 * where empty output means failure. compress scales the image to the target size, tries three
 * falling qualities against the kilobyte budget and otherwise searches for a quality near 0.85 MB.
 * compressTo keeps full quality and shrinks the pixels step by step instead.
 */
#include "Presentation/Common/Utility/PhotoResizer.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Imaging/ImageCodec.h"
#include "Platform/Ui/UiEnvironment.h"

#include <array>

namespace vimble {

PhotoResizer::PhotoResizer(QSizeF targetSize, int targetCompressSizeInKB, Encoder encoder)
    : targetSize_(targetSize)
    , targetCompressSizeInKB_(targetCompressSizeInKB)
    , encoder_(encoder ? std::move(encoder) : Encoder(&ImageCodec::jpegData))
{
}

std::optional<std::pair<QByteArray, qint64>> PhotoResizer::getJPEGDataSize(const QImage& image, qreal quality) const
{
    QByteArray data = encoder_(image, quality);
    if (data.isEmpty())
        return std::nullopt;
    // These kilobytes are thousands of bytes, rounded down: 30999 bytes count as 30.
    const qint64 kilobytes = data.size() / 1000;
    return std::pair { std::move(data), kilobytes };
}

QByteArray PhotoResizer::compress(const QImage& image) const
{
    // A phone photo at full size rarely fits the budget at any quality; fewer pixels do.
    const QImage fitted = ImageCodec::scaledToFit(image, targetSize_.toSize());
    // Example: with a 120 KB budget, the first of 0.3, 0.2 and 0.1 whose encoding is at most 120
    // wins.
    for (const qreal quality : { 0.3, 0.2, 0.1 }) {
        if (auto encoded = getJPEGDataSize(fitted, quality); encoded && encoded->second <= targetCompressSizeInKB_)
            return std::move(encoded->first);
    }
    return resizeToApprox(fitted, 0.85, 0.2).value_or(QByteArray());
}

void PhotoResizer::compress(QImage image, std::function<void(const QByteArray&)> completion, Scheduler& work,
                            Scheduler& main) const
{
    // The resizer is captured by value, so the work does not depend on this object; the result,
    // possibly empty, goes to the completion on main.
    work.post([resizer = *this, image = std::move(image), completion = std::move(completion), main = &main] {
        QByteArray data = resizer.compress(image);
        main->post([completion, data = std::move(data)] {
            if (completion)
                completion(data);
        });
    });
}

void PhotoResizer::compress(QImage image, std::function<void(const QByteArray&)> completion) const
{
    compress(std::move(image), std::move(completion), Scheduler::global(), UiEnvironment::scheduler());
}

std::optional<QByteArray> PhotoResizer::resizeToApprox(const QImage& image, double sizeInMB, double deltaInMB) const
{
    // Binary megabytes: 0.85 and 0.2 give 891,289 and 209,715 bytes, so sizes from 681,574 to
    // 1,101,004 bytes are accepted.
    const auto allowed = qint64(sizeInMB * 1024 * 1024);
    const auto delta = qint64(deltaInMB * 1024 * 1024);
    QByteArray full = encoder_(image, 1.0);
    if (full.isEmpty())
        return std::nullopt;
    if (full.size() < allowed + delta)
        return full;

    // At most 14 candidates: the one at 0.5 and 13 midpoints after it.
    constexpr int candidates = 14;
    qreal low = 0.0;
    qreal high = 1.0;
    qreal middle = 0.5;
    QByteArray candidate = encoder_(image, middle);
    // Bisection on quality: a size below the band raises the lower bound and one above it lowers
    // the upper, so an oversized 0.5 leads to 0.25.
    for (int examined = 1;; ++examined) {
        const qint64 size = candidate.size();
        if (size < allowed - delta)
            low = middle;
        else if (size <= allowed + delta)
            return candidate;
        else
            high = middle;
        if (examined == candidates)
            break;
        middle = (low + high) / 2;
        candidate = encoder_(image, middle);
    }
    // When no candidate falls in the band, quality 0.5 is encoded again and returned whatever its
    // size.
    return encoder_(image, 0.5);
}

QByteArray PhotoResizer::compressTo(const QImage& image, int sizeInKB, qreal allowedMargin) const
{
    // A budget of 10 KB or less gives empty data.
    if (sizeInKB <= 10)
        return {};
    const qint64 budget = qint64(sizeInKB) * 1024;
    // Example: 100 KB with a margin of 0.1 accepts anything under 112,640 bytes.
    const auto accepted = qint64(double(budget) * (1 + allowedMargin));
    // The scale in twentieths, so that its floor is met exactly.
    constexpr int floorSteps = 1;
    int scaleSteps = 20;
    QImage current = image;
    while (true) {
        QByteArray data = encoder_(current, 1.0);
        if (data.isEmpty())
            return {};
        if (data.size() < accepted)
            return data;
        // The cut grows with how many budgets the data fills: 3 cost one twentieth and 12 cost
        // three; a scale of one twentieth or less gives up.
        const qint64 ratio = data.size() / budget;
        scaleSteps -= int(ratio / 5 + 1);
        if (scaleSteps <= floorSteps)
            return {};
        // Each step scales the image the last one made, so the reductions compound.
        const std::optional<QImage> smaller = ImageCodec::resized(current, scaleSteps * 0.05, true);
        if (!smaller)
            return {};
        current = *smaller;
    }
}

} // namespace vimble
