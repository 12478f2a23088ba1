/*
 * Keeps one share dialog for the last content it was given and presents it over a screen.
 * showActivityView compares the new model with shareModel_ and rebuilds the dialog only on a
 * change. It does so through setupActivityController, which turns the text, image and link into
 * items in that order. An empty model leaves no dialog, and a dialog that is already presented is
 * not presented again.
 */
#include "Presentation/Sharing/ShareActivityViewControllerService.h"

#include "Platform/Ui/ActivityViewController.h"
#include "Resources/Localizations.h"

#include <QImage>

namespace vimble {

namespace {

// Localized labels for the dialog's title, its copy and open actions and its cancel button, read
// again for each newly built dialog.
ActivityViewController::Texts activityTexts()
{
    using namespace Localizations;
    return ActivityViewController::Texts {
        .title = localizedString(Topics::vimbleTopicListActionShare),
        .copyText = localizedString(TopicDetail::vimbleMessageActionCopy),
        .copyLink = localizedString(General::vimbleShareCopyLink),
        .copyImage = localizedString(General::vimbleShareCopyImage),
        .openInBrowser = localizedString(General::vimbleShareOpenInBrowser),
        .cancel = localizedString(General::vimbleCancel),
    };
}

} // namespace

ShareActivityViewControllerService::ShareActivityViewControllerService() = default;
ShareActivityViewControllerService::~ShareActivityViewControllerService() = default;

void ShareActivityViewControllerService::showActivityView(ViewController& source, const ShareActivityModel& shareModel)
{
    if (shareModel != shareModel_) {
        shareModel_ = shareModel;
        setupActivityController();
    }
    if (!activityViewController_ || activityViewController_->presentingViewController())
        return;
    source.present(activityViewController_, true);
}

void ShareActivityViewControllerService::setupActivityController()
{
    QList<ActivityViewController::ActivityItem> items;
    if (shareModel_.text)
        items.append(*shareModel_.text);
    if (shareModel_.image)
        items.append(*shareModel_.image);
    if (shareModel_.url)
        items.append(*shareModel_.url);
    if (items.isEmpty()) {
        activityViewController_.reset();
        return;
    }
    activityViewController_ = std::make_shared<ActivityViewController>(std::move(items), activityTexts());
}

} // namespace vimble
