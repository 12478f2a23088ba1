#pragma once

namespace vimble {

/// The haptic of a changed selection. Desktops have no haptic engine, so it does nothing.
class SelectionFeedbackGenerator {
public:
    void prepare() { }
    void selectionChanged() { }
};

} // namespace vimble
