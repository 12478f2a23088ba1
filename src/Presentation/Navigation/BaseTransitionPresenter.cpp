/*
 * Lets a screen core place and toggle its own bar items by forwarding each call, with the core's
 * screen added, to the navigation container. Each method locks both weak references first and does
 * nothing when either has gone.
 */
#include "Presentation/Navigation/BaseTransitionPresenter.h"

#include "Platform/Ui/ViewController.h"

namespace vimble {

BaseTransitionPresenter::BaseTransitionPresenter(std::weak_ptr<TransitionHandlerProtocol> transitionHandler)
    : transitionHandler_(std::move(transitionHandler))
{
}

void BaseTransitionPresenter::setupNavigationItem(const BarButtonItem& item, const BarButtonSide& side) const
{
    // Both references stay locked for the whole call, so neither the container nor the screen can
    // vanish partway through.
    auto handler = transitionHandler();
    auto own = screen();
    if (handler && own)
        handler->setupNavigationItem(item, side, *own);
}

void BaseTransitionPresenter::setNavigationItem(bool enabled, bool hidden, const BarButtonSide& side) const
{
    auto handler = transitionHandler();
    auto own = screen();
    if (handler && own)
        handler->setNavigationItem(enabled, hidden, side, *own);
}

void BaseTransitionPresenter::appendNavigationItem(const BarButtonItem& item, const BarButtonSide& side) const
{
    auto handler = transitionHandler();
    auto own = screen();
    if (handler && own)
        handler->appendNavigationItem(item, side, *own);
}

} // namespace vimble
