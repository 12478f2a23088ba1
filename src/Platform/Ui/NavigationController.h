#pragma once

#include "Platform/Ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace vimble {

class NavigationBar;

/// A stack of screens under a navigation bar. The top screen shows; pushing slides a new one in,
/// popping slides back and releases the popped screen once nothing else holds it.
class NavigationController : public ViewController {
    Q_OBJECT

public:
    using Stack = QList<std::shared_ptr<ViewController>>;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    const Stack& viewControllers() const { return stack_; }
    /// Replaces the whole stack. Screens that are already in another container, repeated or
    /// presented are left out.
    void setViewControllers(Stack viewControllers, bool animated);
    ViewController* topViewController() const;
    /// What the user sees of this stack: what it presents, else its top screen.
    ViewController* visibleViewController() const;

    /// The pushed screen is on top of the stack before its view loads.
    void pushViewController(std::shared_ptr<ViewController> viewController, bool animated);
    /// Nothing happens with a single screen; the root stays.
    std::shared_ptr<ViewController> popViewController(bool animated);
    Stack popToRootViewController(bool animated);
    /// Nothing happens when `viewController` is not in the stack.
    Stack popToViewController(const ViewController* viewController, bool animated);

    NavigationBar* navigationBar() const;
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    QList<ViewController*> children() const override;

    /// The top screen's.
    bool escapePressed() override;
    bool returnPressed() override;

protected:
    void loadView() override;
    QList<ViewController*> appearanceChildren() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Transition;

    void moveTo(Stack stack, bool animated);
    void finishTransition();
    void layoutViews();
    void showPage(ViewController& viewController);
    void detachPage(ViewController& viewController);
    void updateBar();

    Stack stack_;
    QPointer<NavigationBar> bar_;
    QPointer<QWidget> content_;
    bool barHidden_ = false;
    std::unique_ptr<Transition> transition_;
};

} // namespace vimble
