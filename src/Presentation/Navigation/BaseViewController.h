#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Presentation/Navigation/LoadingViewController.h"

#include <functional>
#include <optional>

namespace vimble {

struct Notification;

/// The base of every screen's view controller: the light look, no system back button (the core
/// places its own), a click on the background ends editing, and keyboard notifications while the
/// screen shows when `observeKeyboardEvents` is set.
class BaseViewController : public LoadingViewController {
    Q_OBJECT

public:
    explicit BaseViewController(QString nibName = {});

    bool observeKeyboardEvents() const { return observeKeyboardEvents_; }
    void setObserveKeyboardEvents(bool observe) { observeKeyboardEvents_ = observe; }

    /// Pops this screen's container, when it has one.
    void back();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void keyboardWillShow(const Notification& notification) { }
    virtual void keyboardWillHide(const Notification& notification) { }

    void registerForKeyboardEvents();
    void unregisterFromKeyboardEvents();

    /// The container's bar floats over the screen: the view's content starts below it, by the
    /// margin the layout gives it, and follows the bar while this screen is the one under it.
    void keepContentBelowTheBar();
    /// Places what must stay clear of the bar: `place` gets the height of the bars over the screen
    /// now, each time the screen appears, and whenever the bar changes while this screen is the
    /// one under it. A later call replaces the earlier `place`.
    void followTheBar(std::function<void(qreal barsHeight)> place);

private:
    void placeBelowTheBar();

    bool observeKeyboardEvents_ = false;
    Cancellable keyboardWillShow_;
    Cancellable keyboardWillHide_;
    std::optional<int> layoutTopMargin_;
    std::function<void(qreal)> placeBelowTheBar_;
    QMetaObject::Connection barObservation_;
};

} // namespace vimble
