/*
 * Builds the photo sheet from the entry list, leaving out deletion without a photo and the camera
 * when none is reported. It presents the sheet as an alert controller or, given an anchor widget,
 * as a popup menu built from the same actions. Entry handlers reach the delegate through a guarded
 * pointer and a weak reference, so a choice made after the service or the delegate is gone does
 * nothing.
 */
#include "Presentation/Common/Utility/ImageAlertControllerService.h"

#include "Platform/Ui/CameraDevice.h"
#include "Platform/Ui/Menu.h"
#include "Presentation/Common/Utility/ImageAlertControllerDelegate.h"

#include <QPointer>
#include <QWidget>

namespace vimble {

ImageAlertControllerService::ImageAlertControllerService(std::optional<QString> title, std::optional<QString> message,
                                                         AlertController::Style style, bool isHasPhoto,
                                                         CameraExists cameraExists)
    : isHasPhoto_(isHasPhoto)
    , title_(std::move(title))
    , message_(std::move(message))
    , style_(style)
    , cameraExists_(cameraExists ? std::move(cameraExists) : [] { return CameraDevice::system().isAvailable(); })
{
    setupAlertController();
}

ImageAlertControllerService::~ImageAlertControllerService()
{
    delete menu_.data();
}

void ImageAlertControllerService::setupAlertController()
{
    // Kept so that showAlert can tell whether camera availability changed since this build.
    offersCamera_ = cameraExists_();
    alertController_ = std::make_shared<AlertController>(title_, message_, style_);
    alertController_->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    for (const ImageActionSheetType type : allImageActionSheetTypes) {
        if ((type == ImageActionSheetType::delete_ && !isHasPhoto_) || (type == ImageActionSheetType::takePhoto && !offersCamera_))
            continue;
        AlertAction::Handler handler;
        if (type != ImageActionSheetType::cancel) {
            // Cancel keeps an empty handler, so the delegate never hears of it; the guarded
            // pointer turns a choice after the service is destroyed into a no-op.
            handler = [self = QPointer<ImageAlertControllerService>(this), type](const AlertAction&) {
                if (!self)
                    return;
                if (auto delegate = self->delegate_.lock())
                    delegate->didSelectAction(type);
            };
        }
        alertController_->addAction(std::make_shared<AlertAction>(title(type), actionStyle(type), std::move(handler)));
    }
}

void ImageAlertControllerService::showAlert(ViewController& source, bool isHasPhoto, QWidget* anchor)
{
    // Example: a sheet built with a photo and shown without one is rebuilt without the delete_
    // entry.
    if (isHasPhoto != isHasPhoto_ || cameraExists_() != offersCamera_) {
        isHasPhoto_ = isHasPhoto;
        setupAlertController();
    }
    if (!anchor) {
        source.present(alertController_, true);
        return;
    }
    // The same entries as the sheet, the cancel entry left to Escape.
    QList<MenuAction> actions;
    for (const std::shared_ptr<AlertAction>& entry : alertController_->actions()) {
        if (entry->style() == AlertAction::Style::cancel)
            continue;
        const MenuAction::Attributes attributes = entry->style() == AlertAction::Style::destructive
            ? MenuAction::Attribute::destructive
            : MenuAction::Attributes {};
        actions.append(MenuAction(entry->title(), {}, attributes, [entry](const MenuAction&) {
            if (entry->handler())
                entry->handler()(*entry);
        }));
    }
    // The menu has one heading: the title and the message joined by a newline, or whichever of the
    // two is non-empty.
    QString heading = title_.value_or(QString());
    if (message_ && !message_->isEmpty())
        heading = heading.isEmpty() ? *message_ : heading + QLatin1Char('\n') + *message_;
    // A menu still open from an earlier call is destroyed before the new one takes its place.
    delete menu_.data();
    menu_ = Menu(heading, {}, actions).makePopup(anchor->window());
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    // Pops up just below the anchor's bottom-left corner; WA_DeleteOnClose frees the menu once it
    // closes, and menu_ then reads null.
    menu_->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace vimble
