#pragma once

namespace vimble {

struct APIMessage;

/// Who hears of a parent message changed on its replies screen.
class RepliesComposerOutput {
public:
    /// The parent message as the replies screen now has it.
    virtual void needUpdateMessage(const APIMessage& message) = 0;

protected:
    virtual ~RepliesComposerOutput() = default;
};

} // namespace vimble
