#pragma once

#include "Presentation/Common/NibView.h"

namespace vimble {

/// The profile's table header with the avatar and its photo button, drawn in the layout "ProfilePhotoTableHeaderView".
class ProfilePhotoTableHeaderView : public NibView {
    Q_OBJECT

public:
    explicit ProfilePhotoTableHeaderView(QWidget* parent = nullptr);
};

} // namespace vimble
