#pragma once

namespace vimble {

class CreateTopicViewModel;

/// What the create-topic view calls on its core, on the main thread.
class CreateTopicViewOutput {
public:
    virtual ~CreateTopicViewOutput() = default;

    /// The view writes the typed title into it.
    virtual CreateTopicViewModel& viewModel() = 0;
    virtual void viewDidLoad() = 0;
    virtual void addPhotoDidTapped() = 0;
};

} // namespace vimble
