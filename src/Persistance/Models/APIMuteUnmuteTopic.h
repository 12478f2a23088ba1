#pragma once

namespace vimble {

class KeyedDecoder;

/// The answer of muting or unmuting a topic.
struct APIMuteUnmuteTopic {
    static constexpr const char* recordName = "APIMuteUnmuteTopic";

    bool success = false;

    static APIMuteUnmuteTopic decode(KeyedDecoder& container);
    bool operator==(const APIMuteUnmuteTopic&) const = default;
};

} // namespace vimble
