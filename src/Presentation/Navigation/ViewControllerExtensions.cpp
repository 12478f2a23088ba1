#include "Presentation/Navigation/ViewControllerExtensions.h"

#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"

namespace vimble {

double statusBarHeight(const ViewController&)
{
    return 0;
}

double navigationBarHeight(const ViewController& viewController)
{
    const NavigationController* navigation = viewController.navigationController();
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

} // namespace vimble
