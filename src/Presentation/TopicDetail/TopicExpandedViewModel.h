#pragma once

#include <QString>

#include <optional>

namespace vimble {

/// What the thread's header shows of its topic, ready for display.
struct TopicExpandedViewModel {
    /// Empty when the topic names no author.
    QString authorName;
    /// Already a relative time.
    QString createdAt;
    QString title;
    std::optional<QString> imageUrl;
};

} // namespace vimble
