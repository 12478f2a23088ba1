#pragma once

#include "Presentation/Common/Utility/PhotoSources.h"
#include "Presentation/Photos/PhotoActionSheet.h"
#include "Presentation/Photos/PickedPhotoUpload.h"

#include <memory>

namespace vimble {

/// The photo sheet and the compression a screen's core is made with: the library's own sheet over
/// its pickers and the resizer of photos for upload. The pickers' photos, their unreadable files
/// and the sheet's delete go to the core, held weakly, once it is made.
class PhotoSourceWiring {
public:
    PhotoSourceWiring();

    const PhotoActionSheet& sheet() const { return sheet_; }
    const PickedPhotoUpload::Compress& compress() const { return compress_; }

    /// `Core` takes `photoPicked(image)`, `photoUnreadable()` and `pickedPhotoDeleted()`.
    template <class Core>
    void deliverTo(const std::shared_ptr<Core>& core) const
    {
        std::weak_ptr<Core> weak = core;
        sources_->setHandlers({ [weak](const std::shared_ptr<const QImage>& image) {
                                   if (auto core = weak.lock())
                                       core->photoPicked(image);
                               },
                                [weak] {
                                    if (auto core = weak.lock())
                                        core->pickedPhotoDeleted();
                                },
                                [weak] {
                                    if (auto core = weak.lock())
                                        core->photoUnreadable();
                                } });
    }

private:
    std::shared_ptr<PhotoSources> sources_;
    PhotoActionSheet sheet_;
    PickedPhotoUpload::Compress compress_;
};

} // namespace vimble
