#pragma once

namespace vimble {

/// Hears the profile header's photo button.
class ProfilePhotoTableHeaderViewDelegate {
public:
    virtual ~ProfilePhotoTableHeaderViewDelegate() = default;

    virtual void addPhotoButtonDidTapped() = 0;
};

} // namespace vimble
