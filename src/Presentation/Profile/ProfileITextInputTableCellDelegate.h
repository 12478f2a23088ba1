#pragma once

#include "Presentation/Profile/ProfileITextInputTableCellModel.h"

namespace vimble {

/// Hears the nickname row after each of the user's changes, with its text and state.
class ProfileITextInputTableCellDelegate {
public:
    virtual ~ProfileITextInputTableCellDelegate() = default;

    virtual void updateModel(const ProfileITextInputTableCellModel& model) = 0;
};

} // namespace vimble
