#pragma once

namespace vimble {

/// The empty or error state a screen can show over its list.
enum class StubType {
    noContent,
    noConnection,
    somethingWasWrong,
    noAllTopics,
    noSubTopics,
    noAllMessages,
    noTopMessages,
    noMyMessages,
};

} // namespace vimble
