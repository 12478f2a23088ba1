#pragma once

#include <QString>

#include <optional>

namespace vimble {

/// What the replies screen's header shows: the topic's photo, when it has one.
struct RepliesNavigationViewModel {
    std::optional<QString> imageUrl;

    bool operator==(const RepliesNavigationViewModel&) const = default;
};

} // namespace vimble
