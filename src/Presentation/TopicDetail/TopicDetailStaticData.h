#pragma once

namespace vimble {

/// Limits of the thread screen.
struct TopicDetailStaticData {
    TopicDetailStaticData() = delete;

    /// The longest message the input accepts, in characters.
    static constexpr int maxSymbols = 1024;
};

} // namespace vimble
