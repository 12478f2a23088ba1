#pragma once

#include "Platform/Ui/NavigationController.h"
#include "Presentation/Navigation/CustomBarButtonItemDelegate.h"
#include "Presentation/Navigation/NavigationBarStyle.h"
#include "Presentation/Navigation/TransitionHandlerProtocol.h"

#include <QSize>

namespace vimble {

class Application;
class CustomBarButtonItem;

/// Every stack of screens the library shows: the bar in the library's look and the one object
/// through which screen cores navigate. There is no swipe back on a desktop: Alt+Left and the
/// mouse's back button tap the top screen's back item instead, while it shows and is enabled;
/// Escape taps its Cancel item.
class BaseNavigationController : public NavigationController,
                                 public TransitionHandlerProtocol,
                                 public CustomBarButtonItemDelegate {
    Q_OBJECT

public:
    struct Constants {
        static constexpr QSize titleImageSize { 36, 37 };
        /// When the completion of a pop to the root runs.
        static constexpr std::chrono::milliseconds popToRootCompletionDelay { 250 };
    };

    /// Links go to `application`, the shared one unless a test passes its own.
    explicit BaseNavigationController(Application& application);
    BaseNavigationController();

    NavigationBarStyle navigationBarStyle() const { return navigationBarStyle_; }
    void setNavigationBarStyle(NavigationBarStyle style) { navigationBarStyle_ = style; }

    using Completion = TransitionHandlerProtocol::Completion;
    using Stack = TransitionHandlerProtocol::Stack;

    using TransitionHandlerProtocol::configureNavigationBar;
    using TransitionHandlerProtocol::dismiss;
    using TransitionHandlerProtocol::present;
    using TransitionHandlerProtocol::pushViewController;
    using TransitionHandlerProtocol::setNavigationItem;

    std::shared_ptr<ViewController> popViewController(bool animated) override;
    void popToRootViewController(bool animated, Completion completion) override;
    void popToViewController(const ViewController& viewController, bool animated) override;
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) override;
    /// Opens `https` addresses in the desktop's browser; anything else does nothing.
    void presentSafari(const QUrl& url) override;
    void pushViewController(std::shared_ptr<ViewController> viewController, bool animated,
                            bool hidesBottomBar) override;
    void dismiss(bool animated, Completion completion) override;
    void setNavigationBarHidden(bool hidden, bool animated) override;
    /// A desktop has no swipe to switch off.
    void setBackSwipeEnabled(bool enabled) override;
    void setViewControllers(Stack viewControllers, bool animated) override;
    void setupNavigationItem(const BarButtonItem& item, const BarButtonSide& side, ViewController& screen) override;
    void setNavigationItem(bool enabled, bool hidden, const BarButtonSide& side, ViewController& screen) override;
    void appendNavigationItem(const BarButtonItem& item, const BarButtonSide& side, ViewController& screen) override;
    /// Large titles are drawn as plain titles on a desktop.
    void configureNavigationBar(bool separatorIsHidden, bool prefersLargeTitles) override;

    void performNavigationItemAction(CustomBarButtonItem& item) override;

    /// Taps the top screen's back item when it shows and is enabled; whether it did.
    bool goBack();

    /// What the top screen does with Escape, or else a tap on its Cancel item while that shows
    /// and is enabled.
    bool escapePressed() override;

protected:
    void viewDidLoad() override;
    virtual void setupUI();
    virtual void setupNavigationBar();

private:
    std::shared_ptr<CustomBarButtonItem> prepareNavigationItem(const BarButtonItem& item);
    void setupCentralNavigationItem(const BarButtonItem& item, const NavigationItemTitleType& type,
                                    ViewController& screen);

    Application& application_;
    NavigationBarStyle navigationBarStyle_ = NavigationBarStyle::white;
};

} // namespace vimble
