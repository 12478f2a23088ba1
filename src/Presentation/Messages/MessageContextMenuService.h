#pragma once

#include "Platform/Ui/Menu.h"
#include "Presentation/Messages/ContextMenuActionType.h"

#include <memory>

namespace vimble {

class MessageContextMenuServiceDelegate;

/// Builds the context menu of one message or reply: the actions the user may take on it, in a
/// fixed order, destructive ones drawn red. The chosen action goes to the delegate with the id the
/// menu was built for, whatever the rows have become since. One per screen, made with
/// `std::make_shared`; a menu chosen from after the service is gone does nothing. Main thread.
class MessageContextMenuService : public std::enable_shared_from_this<MessageContextMenuService> {
public:
    void setDelegate(std::weak_ptr<MessageContextMenuServiceDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The menu of message `messageId`: edit for one's own, copy always, comment outside the
    /// replies screen (`isReply`), delete for one's own unless it is the parent message above its
    /// replies (`isReplyMessage`), report for others' not yet reported. Its identifier is the id.
    Menu getUIMenu(qint64 messageId, bool isCurrentUserMessage, bool isReportedMessage, bool isReplyMessage = false,
                   bool isReply = false, const QString& title = {}, const QIcon& image = {}) const;
    /// One entry; choosing it tells the delegate `type` and `messageId`.
    MenuAction getContextMenuAction(ContextMenuActionType type, qint64 messageId,
                                    MenuAction::Attributes attributes = {}) const;

private:
    std::weak_ptr<MessageContextMenuServiceDelegate> delegate_;
};

} // namespace vimble
