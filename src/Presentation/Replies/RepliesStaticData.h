#pragma once

namespace vimble {

/// The replies screen's fixed limits.
struct RepliesStaticData {
    RepliesStaticData() = delete;

    /// The longest reply, in characters as a person counts them.
    static constexpr int maxSymbols = 1024;
};

} // namespace vimble
