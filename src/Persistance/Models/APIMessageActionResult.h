#pragma once

namespace vimble {

class KeyedDecoder;

/// The answer of editing, deleting, liking or unliking a message.
struct APIMessageActionResult {
    static constexpr const char* recordName = "APIMessageActionResult";

    bool success = false;

    static APIMessageActionResult decode(KeyedDecoder& container);
    bool operator==(const APIMessageActionResult&) const = default;
};

} // namespace vimble
