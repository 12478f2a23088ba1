#pragma once

namespace vimble {

class KeyedDecoder;

/// The answer of editing or deleting a reply.
struct APIReplyActionResult {
    static constexpr const char* recordName = "APIReplyActionResult";

    bool success = false;

    static APIReplyActionResult decode(KeyedDecoder& container);
    bool operator==(const APIReplyActionResult&) const = default;
};

} // namespace vimble
