/*
 * Builds stub contents from a text and picture, from a stub type, or from a network error's stub
 * type, and compares them.
 */
#include "Presentation/Common/StubModel.h"

namespace vimble {

StubModel::StubModel(std::optional<QString> description, std::optional<QIcon> image, bool showRetryButton)
    : description(std::move(description))
    , image(std::move(image))
    , showRetryButton(showRetryButton)
{
}

StubModel::StubModel(StubType type, bool showRetryButton)
    : StubModel(vimble::description(type), vimble::image(type), showRetryButton)
{
}

StubModel::StubModel(const NetworkError& error)
    : StubModel(stubType(error), vimble::showRetryButton(stubType(error)))
{
}

bool StubModel::operator==(const StubModel& other) const
{
    // Icons compare by cache key, so they are equal only when they share the same image data, and
    // an unchanged model can be recognised.
    const auto imageKey = [](const std::optional<QIcon>& icon) { return icon ? std::optional(icon->cacheKey()) : std::nullopt; };
    return description == other.description && imageKey(image) == imageKey(other.image)
        && showRetryButton == other.showRetryButton;
}

} // namespace vimble
