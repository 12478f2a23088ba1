#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QImage;

namespace vimble {

/// What to share: a text, an image and a link, each optional. Images compare by identity.
struct ShareActivityModel {
    std::optional<QString> text;
    std::shared_ptr<const QImage> image;
    std::optional<QUrl> url;

    bool operator==(const ShareActivityModel&) const = default;
};

} // namespace vimble
