#include "Presentation/Navigation/BaseViewController.h"

#include "Platform/Ui/KeyboardEvents.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/NavigationItem.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vimble {

BaseViewController::BaseViewController(QString nibName)
    : LoadingViewController(std::move(nibName))
{
}

void BaseViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}

void BaseViewController::viewDidLoad()
{
    LoadingViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    navigationItem().setHidesBackButton(true);
    view()->installEventFilter(this);
}

void BaseViewController::viewWillAppear(bool animated)
{
    LoadingViewController::viewWillAppear(animated);
    if (observeKeyboardEvents_)
        registerForKeyboardEvents();
}

void BaseViewController::viewWillDisappear(bool animated)
{
    LoadingViewController::viewWillDisappear(animated);
    if (observeKeyboardEvents_)
        unregisterFromKeyboardEvents();
}

bool BaseViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the screen's own background, not on a control, ends editing.
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* focused = QApplication::focusWidget(); focused && viewIfLoaded()->isAncestorOf(focused))
            focused->clearFocus();
    }
    return LoadingViewController::eventFilter(watched, event);
}

void BaseViewController::registerForKeyboardEvents()
{
    auto& center = NotificationCenter::defaultCenter();
    QPointer<BaseViewController> self(this);
    keyboardWillShow_ = center.observe(KeyboardEvents::willShowNotification(), [self](const Notification& note) {
        if (self)
            self->keyboardWillShow(note);
    });
    keyboardWillHide_ = center.observe(KeyboardEvents::willHideNotification(), [self](const Notification& note) {
        if (self)
            self->keyboardWillHide(note);
    });
}

void BaseViewController::unregisterFromKeyboardEvents()
{
    keyboardWillShow_.cancel();
    keyboardWillHide_.cancel();
}

} // namespace vimble
