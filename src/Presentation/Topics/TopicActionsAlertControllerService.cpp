/*
 * Turns a topic's flags into a list of actions and shows them as a popup menu whose entries call
 * the delegate with the action and the topic id. The constructor builds the list once; showAlert
 * rebuilds it only when the flags passed in differ from the stored ones, then opens a fresh menu
 * parented to the anchor's window. The menu deletes itself on close, is deleted when a new one
 * replaces it, and the service deletes any menu still open when it is destroyed.
 */
#include "Presentation/Topics/TopicActionsAlertControllerService.h"

#include "Platform/Ui/Menu.h"
#include "Platform/Ui/ViewController.h"
#include "Presentation/Topics/TopicActionsAlertControllerDelegate.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace vimble {

namespace {

// Mute and unmute need a subscription. For example, subscribed, muted and not reported gives
// unsubscribe, unmute, share, report and cancel.
bool sheetOffers(TopicActionSheetType type, const TopicActionConfigureModel& model)
{
    switch (type) {
    case TopicActionSheetType::subscribe:
        return !model.isSubscribed;
    case TopicActionSheetType::unsubscribe:
        return model.isSubscribed;
    case TopicActionSheetType::mute:
        return model.isSubscribed && !model.isMuted;
    case TopicActionSheetType::unmute:
        return model.isSubscribed && model.isMuted;
    case TopicActionSheetType::share:
    case TopicActionSheetType::cancel:
        return true;
    case TopicActionSheetType::report:
        return !model.isReported;
    }
    return false;
}

// Report is the only destructive entry and cancel the only one with the cancel style.
AlertAction::Style sheetEntryStyle(TopicActionSheetType type)
{
    if (type == TopicActionSheetType::report)
        return AlertAction::Style::destructive;
    if (type == TopicActionSheetType::cancel)
        return AlertAction::Style::cancel;
    return AlertAction::Style::defaultStyle;
}

} // namespace

TopicActionsAlertControllerService::TopicActionsAlertControllerService(std::optional<QString> title,
                                                                       std::optional<QString> message,
                                                                       TopicActionConfigureModel topicModel)
    : topicModel_(topicModel)
    , title_(std::move(title))
    , message_(std::move(message))
{
    setupAlertController();
}

TopicActionsAlertControllerService::~TopicActionsAlertControllerService()
{
    // The QPointer is null once the menu has closed and deleted itself, so the delete then does
    // nothing.
    delete menu_.data();
}

void TopicActionsAlertControllerService::setupAlertController()
{
    QList<Entry> entries;
    for (TopicActionSheetType type : TopicActionSheetTypeCases::allCases) {
        if (sheetOffers(type, topicModel_))
            entries.append({ type, sheetEntryStyle(type) });
    }
    // Each build makes a new shared list, so anyone still holding an earlier sheet() keeps its old
    // entries.
    sheet_ = std::make_shared<const QList<Entry>>(std::move(entries));
}

void TopicActionsAlertControllerService::showAlert(ViewController& source, const TopicActionConfigureModel& topicModel,
                                                   QWidget* anchor)
{
    if (topicModel != topicModel_) {
        topicModel_ = topicModel;
        setupAlertController();
    }
    // The id the sheet reports is the one it was built for.
    const qint64 topicId = topicModel_.id;
    QWidget* parent = anchor ? anchor->window() : source.viewIfLoaded();
    // Without an anchor and without a loaded view there is nothing to parent the menu to, so no
    // menu opens.
    if (!parent)
        return;
    QList<MenuAction> actions;
    for (const Entry& entry : *sheet_) {
        if (entry.type == TopicActionSheetType::cancel)
            continue;
        const MenuAction::Attributes attributes
            = entry.style == AlertAction::Style::destructive ? MenuAction::Attribute::destructive : MenuAction::Attributes {};
        actions.append(MenuAction(title(entry.type), {}, attributes,
                                  [this, type = entry.type, topicId](const MenuAction&) { report(type, topicId); }));
    }
    QString heading = title_.value_or(QString());
    // Title and message are joined with a line break; if only one of them is present, it alone is
    // the heading.
    if (message_ && !message_->isEmpty())
        heading = heading.isEmpty() ? *message_ : heading + QLatin1Char('\n') + *message_;
    // Deletes any menu left open by an earlier call before the new one replaces it.
    delete menu_.data();
    menu_ = Menu(heading, {}, actions).makePopup(parent);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    menu_->popup(at);
}

void TopicActionsAlertControllerService::report(TopicActionSheetType type, qint64 topicId) const
{
    if (auto delegate = delegate_.lock())
        delegate->didSelectAction(type, topicId);
}

} // namespace vimble
