#pragma once

#include "Presentation/Profile/ProfileITextInputTableCellModel.h"

#include <QPointer>
#include <QWidget>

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
    /// The photo button; the photo sources open as a menu at `anchor`.
    virtual void addPhotoDidTapped(QPointer<QWidget> anchor) = 0;
    /// A topic's switch was flipped; `isMuted` is true when the user turned notifications off.
    virtual void notificationSwitchDidChnaged(qint64 topicId, bool isMuted) = 0;
};

} // namespace vimble
