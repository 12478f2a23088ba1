#pragma once

#include "Platform/Ui/AlertAction.h"
#include "Presentation/Topics/TopicActionConfigureModel.h"
#include "Presentation/Topics/TopicActionSheetType.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace vimble {

class TopicActionsAlertControllerDelegate;
class ViewController;

/// Builds a topic's action sheet from its flags and reports the chosen action to the delegate,
/// held weakly. On a desktop the sheet is a popup menu at the button that asked for it: Escape
/// or a click elsewhere cancels, so the cancel entry is not listed. The sheet is built again only
/// when the flags or the topic change.
class TopicActionsAlertControllerService {
public:
    /// One entry of the sheet.
    struct Entry {
        TopicActionSheetType type;
        AlertAction::Style style;
    };

    explicit TopicActionsAlertControllerService(std::optional<QString> title = std::nullopt,
                                                std::optional<QString> message = std::nullopt,
                                                TopicActionConfigureModel topicModel = {});
    virtual ~TopicActionsAlertControllerService();

    void setDelegate(std::weak_ptr<TopicActionsAlertControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Opens the sheet for `topicModel` at `anchor`, or at the pointer in `source`'s window without one.
    virtual void showAlert(ViewController& source, const TopicActionConfigureModel& topicModel,
                           QWidget* anchor = nullptr);

    const TopicActionConfigureModel& topicModel() const { return topicModel_; }
    /// The entries of the sheet built last, top to bottom, cancel last. Rebuilt sheets are new lists.
    std::shared_ptr<const QList<Entry>> sheet() const { return sheet_; }
    /// The popup open now, if any.
    QMenu* activeMenu() const { return menu_; }

private:
    void setupAlertController();
    void report(TopicActionSheetType type, qint64 topicId) const;

    std::weak_ptr<TopicActionsAlertControllerDelegate> delegate_;
    TopicActionConfigureModel topicModel_;
    std::optional<QString> title_;
    std::optional<QString> message_;
    std::shared_ptr<const QList<Entry>> sheet_;
    QPointer<QMenu> menu_;
};

} // namespace vimble
