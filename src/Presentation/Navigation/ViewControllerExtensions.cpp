/*
 * Measures the bars over a screen and places stub views, the placeholders shown for empty or
 * failed content, in its views. Each placement first looks for a stub among the target's direct
 * children and only retargets its model. Otherwise it loads a new stub from its layout, starts it
 * transparent, parents and pins it, then fades it in. The NetworkError overloads only turn the
 * error into a StubModel and take the same path.
 */
#include "Presentation/Navigation/ViewControllerExtensions.h"

#include "Common/ViewExtensions.h"
#include "Platform/Animation/ViewAnimation.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Platform/Ui/ViewController.h"
#include "Resources/R.h"

#include <QWidget>

namespace vimble {

namespace {

StubView* firstStubIn(QWidget& root)
{
    // children() lists direct children only, so a stub nested deeper in the view is not found
    // here.
    for (QObject* child : root.children()) {
        if (auto* stub = qobject_cast<StubView*>(child))
            return stub;
    }
    return nullptr;
}

// Updates the stub already in `root` and tells so; a model that differs shows at once.
bool updatedInPlace(QWidget& root, const StubModel& stubModel)
{
    StubView* existing = firstStubIn(root);
    if (!existing)
        return false;
    if (existing->stubModel() != stubModel)
        existing->setStubModel(stubModel);
    // Returning true also for an equal model stops callers from adding a stub; setStubModel is
    // skipped then.
    return true;
}

void fadeIn(StubView& stub)
{
    stub.show();
    ViewAnimation::fade(stub, StubView::Constant::defaultAlphaValue, StubView::Constant::animationDuration);
}

// A new stub, transparent until it fades in.
StubView* newStub(const StubModel& stubModel, StubView::RetryHandler retryHandler)
{
    std::unique_ptr<StubView> made = getPlaceholderView(stubModel, std::move(retryHandler));
    if (!made)
        return nullptr;
    ViewAlpha::setAlpha(*made, 0);
    // Ownership leaves the unique_ptr here; the caller's setParent hands it to the Qt parent,
    // which deletes it along with itself.
    return made.release();
}

} // namespace

double statusBarHeight(const ViewController&)
{
    return 0;
}

double navigationBarHeight(const ViewController& viewController)
{
    const NavigationController* navigation = viewController.navigationController();
    // No container or a hidden bar counts as 0, so content starts at the top.
    if (!navigation || navigation->isNavigationBarHidden() || !navigation->navigationBar())
        return 0;
    const NavigationBar* bar = navigation->navigationBar();
    // Before the container lays its bar out the frame is empty; the bar's own height stands in.
    return bar->height() > 0 && bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

double topBarsHeight(const ViewController& viewController)
{
    return statusBarHeight(viewController) + navigationBarHeight(viewController);
}

void showPlaceholderViewBelow(ViewController& viewController, QWidget* below, const StubModel& stubModel,
                              StubView::RetryHandler retryHandler)
{
    QWidget& root = *viewController.view();
    // below must be a direct child of the root view, since stackUnder orders only siblings;
    // otherwise nothing is shown.
    if (below && below->parentWidget() != &root)
        return;
    if (updatedInPlace(root, stubModel))
        return;
    StubView* stub = newStub(stubModel, std::move(retryHandler));
    if (!stub)
        return;
    stub->setParent(&root);
    if (below) {
        stub->stackUnder(below);
        pinToCorners(*stub, *below);
    } else {
        // Without below, raise puts the stub over every other child, covering the whole view.
        stub->raise();
        pinToSuperviewEdges(*stub);
    }
    fadeIn(*stub);
}

void showPlaceholderViewAbove(ViewController& viewController, QWidget& above, const StubModel& stubModel,
                              StubView::RetryHandler retryHandler)
{
    // The stub's own placement beside a view searches the same root: `above`'s parent.
    if (above.parentWidget() == viewController.view())
        StubView::showAbove(above, stubModel, std::move(retryHandler));
}

void showPlaceholderViewInside(ViewController&, QWidget& inside, const EdgeInsets& insets, const StubModel& stubModel,
                               StubView::RetryHandler retryHandler)
{
    if (updatedInPlace(inside, stubModel))
        return;
    StubView* stub = newStub(stubModel, std::move(retryHandler));
    if (!stub)
        return;
    stub->setParent(&inside);
    stub->raise();
    // Here both the search for an existing stub and the new parent are inside, not the screen's
    // root view.
    pintToScrollViewSuperView(*stub, insets);
    fadeIn(*stub);
}

void showPlaceholderViewBelow(ViewController& viewController, QWidget* below, const NetworkError& error,
                              StubView::RetryHandler retryHandler)
{
    showPlaceholderViewBelow(viewController, below, StubModel(error), std::move(retryHandler));
}

void showPlaceholderViewAbove(ViewController& viewController, QWidget& above, const NetworkError& error,
                              StubView::RetryHandler retryHandler)
{
    showPlaceholderViewAbove(viewController, above, StubModel(error), std::move(retryHandler));
}

void showPlaceholderViewInside(ViewController& viewController, QWidget& inside, const EdgeInsets& insets,
                               const NetworkError& error, StubView::RetryHandler retryHandler)
{
    showPlaceholderViewInside(viewController, inside, insets, StubModel(error), std::move(retryHandler));
}

std::unique_ptr<StubView> getPlaceholderView(const StubModel& stubModel, StubView::RetryHandler retryHandler)
{
    // The stub is loaded without a parent, and configure runs only when the layout loaded. A null
    // result passes through to callers, which then show nothing.
    std::unique_ptr<StubView> stub = R::nib::stubView(nullptr);
    if (stub)
        stub->configure(stubModel, std::move(retryHandler));
    return stub;
}

} // namespace vimble
