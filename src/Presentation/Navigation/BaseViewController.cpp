/*
 * Gives every screen its shared behaviour across the view lifecycle. On load it sets the light
 * style, hides the system back button and filters the root view's events. Appearing and
 * disappearing pair the keyboard observation, and appearing also places content under the
 * container's bar again. Bar following keeps one placement callback, runs it at once and on each
 * appearance, and connects once to the bar's frame changes, acting only while this screen is the
 * container's top one.
 */
#include "Presentation/Navigation/BaseViewController.h"

#include "Platform/TextInput/TextEditing.h"
#include "Platform/Ui/KeyboardEvents.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/NavigationItem.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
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
    // Filtering the root view lets eventFilter see presses delivered to it; without this line a
    // background click never ends editing.
    view()->installEventFilter(this);
}

void BaseViewController::viewWillAppear(bool animated)
{
    LoadingViewController::viewWillAppear(animated);
    // Registering on each appearance and cancelling on each disappearance keeps screens lower in
    // the stack from getting keyboard notifications.
    if (observeKeyboardEvents_)
        registerForKeyboardEvents();
    // Only now is the screen surely inside the container whose bar it must clear.
    placeBelowTheBar();
}

void BaseViewController::viewWillDisappear(bool animated)
{
    LoadingViewController::viewWillDisappear(animated);
    if (observeKeyboardEvents_)
        unregisterFromKeyboardEvents();
}

bool BaseViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the screen's own background, not on a control, ends editing; the input keeps
    // the focus, so the keys go on from where they were.
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) {
        QWidget* focused = QApplication::focusWidget();
        // The input must sit inside this screen's view, so a field focused elsewhere is left
        // alone.
        if (auto* input = dynamic_cast<TextEditing*>(focused); input && viewIfLoaded()->isAncestorOf(focused))
            input->resignFirstResponder();
    }
    // The base filter's result is returned unchanged, so ending editing never swallows the press.
    return LoadingViewController::eventFilter(watched, event);
}

void BaseViewController::keepContentBelowTheBar()
{
    followTheBar([this](qreal barsHeight) {
        QLayout* root = view()->layout();
        if (!root)
            return;
        QMargins margins = root->contentsMargins();
        // The layout's own top margin is read only once, so placements do not add up: with a
        // margin of 8, a 44 bar gives 52, and a later 56 bar gives 64, not 108.
        if (!layoutTopMargin_)
            layoutTopMargin_ = margins.top();
        margins.setTop(*layoutTopMargin_ + int(barsHeight));
        root->setContentsMargins(margins);
    });
}

void BaseViewController::followTheBar(std::function<void(qreal barsHeight)> place)
{
    placeBelowTheBar_ = std::move(place);
    placeBelowTheBar();
}

void BaseViewController::placeBelowTheBar()
{
    if (!placeBelowTheBar_)
        return;
    placeBelowTheBar_(topBarsHeight(*this));
    NavigationController* navigation = navigationController();
    // The callback has already run above; the connection is made only once, and the check in its
    // slot keeps screens below the top one from moving.
    if (barObservation_ || !navigation || !navigation->navigationBar())
        return;
    barObservation_ = connect(navigation->navigationBar(), &NavigationBar::frameChanged, this, [this] {
        NavigationController* container = navigationController();
        if (placeBelowTheBar_ && container && container->topViewController() == this)
            placeBelowTheBar_(topBarsHeight(*this));
    });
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
