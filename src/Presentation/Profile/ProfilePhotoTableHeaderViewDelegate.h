#pragma once

class QWidget;

namespace vimble {

/// Hears the profile header's photo button.
class ProfilePhotoTableHeaderViewDelegate {
public:
    virtual ~ProfilePhotoTableHeaderViewDelegate() = default;

    /// `button` is where the photo sources open.
    virtual void addPhotoButtonDidTapped(QWidget* button) = 0;
};

} // namespace vimble
