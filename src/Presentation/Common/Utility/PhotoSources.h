#pragma once

#include "Presentation/Common/Utility/ImageAlertControllerDelegate.h"
#include "Presentation/Common/Utility/ImageDocumentDelegate.h"
#include "Presentation/Common/Utility/PhotoPickTurns.h"

#include <QPointer>

#include <functional>
#include <memory>

class QImage;

namespace vimble {

class ImageAlertControllerService;
class ImageDocumentPickerService;
class ImagePickerService;
class ViewController;

/// A screen's photo sources as one piece: the sheet offers the camera (where there is one), the
/// files and the library, and delete while the screen shows a photo picked on it; the chosen
/// source opens over the screen the sheet was shown on. A photo from any source, a picked file
/// that does not read as a photo, or the delete goes to the handlers on the main thread; a
/// cancelled or refused pick tells nothing. The sources take turns: a pick still being read when
/// a later one is chosen, or a delete, tells nothing either.
/// Built with `make`, since the services hold it weakly as their delegate. Main thread.
class PhotoSources final : public ImageAlertControllerDelegate,
                           public ImageDocumentDelegate,
                           public std::enable_shared_from_this<PhotoSources> {
public:
    struct Handlers {
        std::function<void(const std::shared_ptr<const QImage>&)> picked;
        std::function<void()> deleted;
        std::function<void()> failed;
    };

    /// Over the library's own sheet and pickers.
    static std::shared_ptr<PhotoSources> make();
    static std::shared_ptr<PhotoSources> make(std::unique_ptr<ImageAlertControllerService> sheet,
                                              std::unique_ptr<ImagePickerService> picker,
                                              std::unique_ptr<ImageDocumentPickerService> documents);
    ~PhotoSources() override;

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    /// The sheet over `source`, a menu at `anchor` when there is one; `isHasPhoto` adds delete.
    void showAlert(ViewController& source, bool isHasPhoto, QWidget* anchor = nullptr);

    // ImageAlertControllerDelegate, ImageDocumentDelegate
    void didSelectAction(ImageActionSheetType type) override;
    void didPickDocument(const std::shared_ptr<const QImage>& image) override;
    void didFailToPickDocument() override;

private:
    PhotoSources(std::unique_ptr<ImageAlertControllerService> sheet, std::unique_ptr<ImagePickerService> picker,
                 std::unique_ptr<ImageDocumentPickerService> documents);

    void picked(const std::shared_ptr<const QImage>& image) const;
    void failed() const;

    std::unique_ptr<ImageAlertControllerService> sheet_;
    std::unique_ptr<ImagePickerService> picker_;
    std::unique_ptr<ImageDocumentPickerService> documents_;
    Handlers handlers_;
    std::shared_ptr<PhotoPickTurns> turns_ = std::make_shared<PhotoPickTurns>();
    /// The screen the sheet was last shown on; the sources open there.
    QPointer<ViewController> source_;
};

} // namespace vimble
