#pragma once

#include <QString>

namespace vimble {

/// An error that carries the text to show the user.
class LocalizedTextError {
public:
    virtual ~LocalizedTextError() = default;
    virtual QString localizedText() const = 0;
};

} // namespace vimble
