#pragma once

namespace vimble {

struct CreateTopicStaticData {
    CreateTopicStaticData() = delete;

    /// The longest topic title, in user-perceived characters.
    static constexpr int maxSymbols = 100;
};

} // namespace vimble
