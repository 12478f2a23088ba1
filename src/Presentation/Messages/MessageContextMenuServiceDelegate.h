#pragma once

#include "Presentation/Messages/ContextMenuActionType.h"

#include <QtGlobal>

namespace vimble {

/// Who hears which action the user chose from a message's menu.
class MessageContextMenuServiceDelegate {
public:
    virtual void didTappedAction(ContextMenuActionType action, qint64 messageId) = 0;

protected:
    virtual ~MessageContextMenuServiceDelegate() = default;
};

} // namespace vimble
