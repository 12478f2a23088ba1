#pragma once

#include <QPointer>
#include <QWidget>

namespace vimble {

class CreateTopicViewModel;

/// What the create-topic view calls on its core, on the main thread.
class CreateTopicViewOutput {
public:
    virtual ~CreateTopicViewOutput() = default;

    /// The view writes the typed title into it.
    virtual CreateTopicViewModel& viewModel() = 0;
    virtual void viewDidLoad() = 0;
    /// The photo button; the photo sources open as a menu at `anchor`.
    virtual void addPhotoDidTapped(QPointer<QWidget> anchor) = 0;
};

} // namespace vimble
