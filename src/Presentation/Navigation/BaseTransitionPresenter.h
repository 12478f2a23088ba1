#pragma once

#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <memory>

namespace vimble {

class ViewController;

/// The base of every screen core: the navigation container, held weakly, and the core's own
/// screen, held weakly too, whose bar items the core places.
class BaseTransitionPresenter {
public:
    explicit BaseTransitionPresenter(std::weak_ptr<TransitionHandlerProtocol> transitionHandler);
    virtual ~BaseTransitionPresenter() = default;

    BaseTransitionPresenter(const BaseTransitionPresenter&) = delete;
    BaseTransitionPresenter& operator=(const BaseTransitionPresenter&) = delete;

    /// None once the container has gone.
    std::shared_ptr<TransitionHandlerProtocol> transitionHandler() const { return transitionHandler_.lock(); }
    void setTransitionHandler(std::weak_ptr<TransitionHandlerProtocol> transitionHandler)
    {
        transitionHandler_ = std::move(transitionHandler);
    }

    /// The screen this core drives; its composer sets it with the view.
    std::shared_ptr<ViewController> screen() const { return screen_.lock(); }
    void setScreen(std::weak_ptr<ViewController> screen) { screen_ = std::move(screen); }

protected:
    // Bar items of the core's own screen; nothing once the container or the screen has gone.
    void setupNavigationItem(const BarButtonItem& item, const BarButtonSide& side) const;
    void setNavigationItem(bool enabled, bool hidden, const BarButtonSide& side) const;
    void appendNavigationItem(const BarButtonItem& item, const BarButtonSide& side) const;

private:
    std::weak_ptr<TransitionHandlerProtocol> transitionHandler_;
    std::weak_ptr<ViewController> screen_;
};

} // namespace vimble
