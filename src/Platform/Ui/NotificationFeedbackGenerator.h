#pragma once

namespace vimble {

/// The haptic that confirms an outcome. Desktops have no haptic engine, so it does nothing.
class NotificationFeedbackGenerator {
public:
    enum class FeedbackType { success, warning, error };

    void prepare() { }
    void notificationOccurred(FeedbackType) { }
};

} // namespace vimble
