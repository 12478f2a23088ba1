#include "Presentation/Photos/PhotoSourceWiring.h"

#include "Presentation/Common/Utility/PhotoResizer.h"
#include "Presentation/Navigation/BaseNavigationController.h"

#include <QImage>

namespace vimble {

namespace {

// Photos are sent no larger than a phone's full-screen picture.
constexpr QSizeF kUploadPhotoSize { 1080, 1920 };

} // namespace

PhotoSourceWiring::PhotoSourceWiring()
    : sources_(PhotoSources::make())
    // The core keeps the sheet, and so the sources; they hold the core only weakly.
    , sheet_([sources = sources_](BaseNavigationController& source, bool isHasPhoto, QWidget* anchor) {
        sources->showAlert(source, isHasPhoto, anchor);
    })
    , compress_([resizer = PhotoResizer(kUploadPhotoSize)](const PickedPhotoUpload::Image& image,
                                                           std::function<void(const QByteArray&)> done) {
        resizer.compress(*image, std::move(done));
    })
{
}

} // namespace vimble
