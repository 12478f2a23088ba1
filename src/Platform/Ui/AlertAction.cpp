/*
 * Builds an alert action by moving its title and handler into place.
 */
#include "Platform/Ui/AlertAction.h"

namespace vimble {

AlertAction::AlertAction(QString title, Style style, Handler handler)
    : title_(std::move(title))
    , style_(style)
    , handler_(std::move(handler))
{
}

} // namespace vimble
