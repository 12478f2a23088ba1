#pragma once

#include "Presentation/Navigation/BarButtonItem.h"
#include "Presentation/Navigation/BarButtonSide.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace vimble {

class ViewController;

/// The navigation operations a screen core may use. Cores hold the container weakly, so every
/// call made after it has gone does nothing. The bar-item operations name the screen whose bar
/// they change: a core changes its own screen's items, never those of whatever is on top.
class TransitionHandlerProtocol {
public:
    using Completion = std::function<void()>;
    using Stack = QList<std::shared_ptr<ViewController>>;

    virtual std::shared_ptr<ViewController> popViewController(bool animated) = 0;
    virtual void popToRootViewController(bool animated, Completion completion) = 0;
    virtual void popToViewController(const ViewController& viewController, bool animated) = 0;
    virtual void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) = 0;
    virtual void presentSafari(const QUrl& url) = 0;
    virtual void pushViewController(std::shared_ptr<ViewController> viewController, bool animated,
                                    bool hidesBottomBar) = 0;
    virtual void dismiss(bool animated, Completion completion) = 0;
    virtual void setNavigationBarHidden(bool hidden, bool animated) = 0;
    virtual void setBackSwipeEnabled(bool enabled) = 0;
    virtual void setViewControllers(Stack viewControllers, bool animated) = 0;
    virtual void setupNavigationItem(const BarButtonItem& item, const BarButtonSide& side, ViewController& screen) = 0;
    virtual void setNavigationItem(bool enabled, bool hidden, const BarButtonSide& side, ViewController& screen) = 0;
    virtual void appendNavigationItem(const BarButtonItem& item, const BarButtonSide& side, ViewController& screen) = 0;
    virtual void configureNavigationBar(bool separatorIsHidden, bool prefersLargeTitles) = 0;

    // The short forms the cores call.
    void pushViewController(std::shared_ptr<ViewController> viewController, bool animated)
    {
        pushViewController(std::move(viewController), animated, true);
    }
    void present(std::shared_ptr<ViewController> viewController, bool animated)
    {
        present(std::move(viewController), animated, {});
    }
    void dismiss(bool animated) { dismiss(animated, {}); }
    void setNavigationItem(const BarButtonSide& side, ViewController& screen)
    {
        setNavigationItem(true, false, side, screen);
    }
    void configureNavigationBar() { configureNavigationBar(true, false); }

protected:
    virtual ~TransitionHandlerProtocol() = default;
};

} // namespace vimble
