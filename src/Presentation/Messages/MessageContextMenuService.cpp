/*
 * Builds a message's context menu by walking the action types in their fixed order and keeping
 * those the message's flags allow. Each entry's handler reaches the service and its delegate only
 * through weak references, so choosing an entry after either is gone does nothing.
 */
#include "Presentation/Messages/MessageContextMenuService.h"

#include "Presentation/Messages/MessageContextMenuServiceDelegate.h"

namespace vimble {

Menu MessageContextMenuService::getUIMenu(qint64 messageId, bool isCurrentUserMessage, bool isReportedMessage,
                                          bool isReplyMessage, bool isReply, const QString& title,
                                          const QIcon& image) const
{
    QList<MenuAction> actions;
    // Example: another user's unreported message on the topic screen yields copy, comment and
    // report. One's own message there yields edit, copy, comment and delete.
    for (ContextMenuActionType type : ContextMenuActionTypeCases::allCases) {
        bool offered = false;
        MenuAction::Attributes attributes;
        switch (type) {
        case ContextMenuActionType::edit:
            offered = isCurrentUserMessage;
            break;
        case ContextMenuActionType::copy:
            offered = true;
            break;
        case ContextMenuActionType::comment:
            offered = !isReply;
            break;
        case ContextMenuActionType::delete_:
            offered = isCurrentUserMessage && !isReplyMessage;
            // Only delete is marked destructive; the attributes start empty on each pass of the
            // loop.
            attributes = MenuAction::Attribute::destructive;
            break;
        case ContextMenuActionType::report:
            offered = !isCurrentUserMessage && !isReportedMessage;
            break;
        }
        if (offered)
            actions.append(getContextMenuAction(type, messageId, attributes));
    }
    Menu menu(title, image, std::move(actions));
    // The identifier is the id as a decimal string, e.g. 42 gives "42".
    menu.setIdentifier(QString::number(messageId));
    return menu;
}

MenuAction MessageContextMenuService::getContextMenuAction(ContextMenuActionType type, qint64 messageId,
                                                           MenuAction::Attributes attributes) const
{
    return MenuAction(title(type), image(type), attributes,
                      [weak = weak_from_this(), type, messageId](const MenuAction&) {
                          auto service = weak.lock();
                          // weak_from_this is empty unless a shared_ptr owns the service; without
                          // one, every tap returns here.
                          if (!service)
                              return;
                          if (auto delegate = service->delegate_.lock())
                              delegate->didTappedAction(type, messageId);
                      });
}

} // namespace vimble
