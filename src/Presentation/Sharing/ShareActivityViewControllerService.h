#pragma once

#include "Presentation/Sharing/ShareActivityModel.h"

#include <memory>

namespace vimble {

class ActivityViewController;
class ViewController;

/// Opens the share dialog for some content over a screen. The dialog is built again only when
/// the content changes.
class ShareActivityViewControllerService {
public:
    ShareActivityViewControllerService();
    virtual ~ShareActivityViewControllerService();

    /// Shows the dialog over `source`. Before any content was given there is nothing to share,
    /// and an empty model shows nothing.
    virtual void showActivityView(ViewController& source, const ShareActivityModel& shareModel = {});

    const ShareActivityModel& shareModel() const { return shareModel_; }
    const std::shared_ptr<ActivityViewController>& activityViewController() const { return activityViewController_; }

private:
    void setupActivityController();

    ShareActivityModel shareModel_;
    std::shared_ptr<ActivityViewController> activityViewController_;
};

} // namespace vimble
