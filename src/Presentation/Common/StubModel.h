#pragma once

#include "Common/StubType.h"

#include <QIcon>
#include <QString>

#include <optional>

namespace vimble {

class NetworkError;

/// What one stub shows: a line of text, a picture and, when asked, a retry button.
struct StubModel {
    std::optional<QString> description;
    std::optional<QIcon> image;
    bool showRetryButton = false;

    StubModel(std::optional<QString> description, std::optional<QIcon> image, bool showRetryButton);
    /// The type's text and picture; the screens pass no retry button.
    StubModel(StubType type, bool showRetryButton);
    /// The stub of the failure's type, always with the retry button.
    explicit StubModel(const NetworkError& error);

    /// Pictures are compared as objects: the same asset image is equal, a copy drawn anew is not.
    bool operator==(const StubModel& other) const;
};

} // namespace vimble
