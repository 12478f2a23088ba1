/*
 * Stores one menu entry; perform() passes the entry itself to its handler, skipping disabled
 * entries and empty handlers.
 */
#include "Platform/Ui/MenuAction.h"

namespace vimble {

MenuAction::MenuAction(QString title, QIcon image, Attributes attributes, Handler handler)
    : title_(std::move(title))
    , image_(std::move(image))
    , attributes_(attributes)
    , handler_(std::move(handler))
{
}

void MenuAction::perform() const
{
    if (!isDisabled() && handler_)
        handler_(*this);
}

} // namespace vimble
