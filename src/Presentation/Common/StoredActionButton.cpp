/*
 * Holds a handler given at construction and runs it on each click signal; an empty handler makes
 * clicks do nothing.
 */
#include "Presentation/Common/StoredActionButton.h"

namespace vimble {

StoredActionButton::StoredActionButton(std::function<void()> action, QWidget* parent)
    : Button(parent)
    , action_(std::move(action))
{
    connect(this, &QAbstractButton::clicked, this, &StoredActionButton::executeTapAction);
}

void StoredActionButton::executeTapAction()
{
    if (action_)
        action_();
}

} // namespace vimble
