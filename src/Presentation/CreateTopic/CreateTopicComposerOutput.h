#pragma once

namespace vimble {

/// Told once a topic was created and stored.
class CreateTopicComposerOutput {
public:
    virtual void topicCreated() = 0;

protected:
    virtual ~CreateTopicComposerOutput() = default;
};

} // namespace vimble
