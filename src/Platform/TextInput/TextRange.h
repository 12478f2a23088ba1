#pragma once

namespace vimble {

/// A stretch of text in UTF-16 code units, as text widgets count positions.
struct TextRange {
    int location = 0;
    int length = 0;

    int end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

} // namespace vimble
