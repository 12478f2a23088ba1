#pragma once

#include "Presentation/Common/Utility/ImageActionSheetType.h"

namespace vimble {

/// Hears which entry of the photo sheet the user chose; cancelling is never told.
class ImageAlertControllerDelegate {
public:
    virtual ~ImageAlertControllerDelegate() = default;

    virtual void didSelectAction(ImageActionSheetType type) = 0;
};

} // namespace vimble
