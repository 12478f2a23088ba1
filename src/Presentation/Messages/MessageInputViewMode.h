#pragma once

namespace vimble {

/// What a message input is doing: composing a new message, or editing the loaded message at a
/// row. The row is only where the edited message stood when the edit began; the screen's core
/// keeps which message it is.
class MessageInputViewMode {
public:
    enum class Kind { edit, new_ };

    static MessageInputViewMode edit(int messageIndex) { return MessageInputViewMode(Kind::edit, messageIndex); }
    static MessageInputViewMode new_() { return MessageInputViewMode(Kind::new_, 0); }

    Kind kind() const { return kind_; }
    bool isEdit() const { return kind_ == Kind::edit; }
    bool isNew() const { return kind_ == Kind::new_; }
    /// The row of the edited message; 0 in `new_`.
    int messageIndex() const { return messageIndex_; }

private:
    MessageInputViewMode(Kind kind, int messageIndex)
        : kind_(kind)
        , messageIndex_(messageIndex)
    {
    }

    Kind kind_;
    int messageIndex_;
};

} // namespace vimble
