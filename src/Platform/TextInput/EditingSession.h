#pragma once

#include <functional>

namespace vimble {

/// Whether a text input is being edited, with the begin and end its owner hears of: begun when
/// the input takes the focus or is told to (if the owner lets it), ended when it loses the focus
/// for good or is told to. Another window or a menu taking the focus for a while ends nothing.
class EditingSession {
public:
    struct Hooks {
        std::function<bool()> shouldBegin;
        std::function<void()> didBegin;
        std::function<void()> didEnd;
    };

    explicit EditingSession(Hooks hooks)
        : hooks_(std::move(hooks))
    {
    }

    bool isEditing() const { return editing_; }

    /// Whether editing goes on; false when the owner refused it.
    bool begin()
    {
        if (editing_)
            return true;
        if (hooks_.shouldBegin && !hooks_.shouldBegin())
            return false;
        editing_ = true;
        if (hooks_.didBegin)
            hooks_.didBegin();
        return true;
    }

    void end()
    {
        if (!editing_)
            return;
        editing_ = false;
        if (hooks_.didEnd)
            hooks_.didEnd();
    }

    /// A loss of focus for this reason ends editing.
    static bool endsEditing(int focusReason);

private:
    Hooks hooks_;
    bool editing_ = false;
};

} // namespace vimble
