/*
 * Finds screens starting from the key window and opens links through the application object.
 * presentFromWindow looks at most one presentation deep below the root. topViewController recurses
 * through navigation containers and presentations. openSafely asks canOpenUrl before calling open.
 */
#include "Common/ApplicationExtensions.h"

#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/NavigationController.h"

namespace vimble {

QWidget* ApplicationExtensions::window()
{
    return KeyWindow::current();
}

void ApplicationExtensions::presentFromWindow(std::shared_ptr<ViewController> viewController, bool animated,
    ViewController::Completion completion)
{
    ViewController* root = KeyWindow::rootViewController(window());
    // Without a root screen the call returns quietly and the completion is dropped.
    if (!root)
        return;
    ViewController* presenter = root->presentedViewController() ? root->presentedViewController() : root;
    presenter->present(std::move(viewController), animated, std::move(completion));
}

ViewController* ApplicationExtensions::topViewController()
{
    return topViewController(KeyWindow::rootViewController(window()));
}

ViewController* ApplicationExtensions::topViewController(ViewController* base)
{
    // Navigation containers are checked before presentations, so only the container's visible
    // screen is followed. For a navigation root showing A, where A presents B, the result is B.
    if (auto* navigation = qobject_cast<NavigationController*>(base)) {
        ViewController* visible = navigation->visibleViewController();
        // A container with no visible screen gives nullptr and ends the search.
        return visible ? topViewController(visible) : nullptr;
    }
    // A null base falls through and returns nullptr.
    if (base && base->presentedViewController())
        return topViewController(base->presentedViewController());
    return base;
}

void ApplicationExtensions::openSettings(Application& application)
{
    // The result is discarded; an unopenable settings URL does nothing.
    openSafely(application, QUrl(Application::openSettingsUrlString()));
}

bool ApplicationExtensions::openSafely(Application& application, const std::optional<QUrl>& url,
    const QVariantMap& options, Application::OpenCompletion completion)
{
    // A missing URL or one the application refuses returns false before open is reached.
    if (!url || !application.canOpenUrl(*url))
        return false;
    application.open(*url, options, std::move(completion));
    return true;
}

} // namespace vimble
