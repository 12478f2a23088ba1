#pragma once

#include "Presentation/Profile/ProfileITextInputTableCellModel.h"

namespace vimble {

class ProfileViewModel;

/// The profile core as its view sees it.
class ProfileViewOutput {
public:
    virtual ~ProfileViewOutput() = default;

    virtual ProfileViewModel& viewModel() = 0;
    virtual void viewDidLoad() = 0;
    /// The nickname row after the user's edit, with its text and validation state.
    virtual void updateTextInputModel(const ProfileITextInputTableCellModel& model) = 0;
    virtual void addPhotoDidTapped() = 0;
    /// A topic's switch was flipped; `isMuted` is true when the user turned notifications off.
    virtual void notificationSwitchDidChnaged(qint64 topicId, bool isMuted) = 0;
};

} // namespace vimble
