/*
 * Picks the window the library should act on and finds the controller at its root. current tries,
 * in order: the last library window opened, a host modal dialog, the host's active window, and
 * finally the host's single visible plain top-level window. rootViewController walks a library
 * window's presenting chain to its start, or uses the window's owning controller. Failing both, it
 * uses a HostViewController kept in a static map keyed by window and erased when that window is
 * destroyed.
 */
#include "Platform/Ui/KeyWindow.h"

#include "Platform/Ui/HostViewController.h"
#include "Platform/Ui/PresentationWindow.h"

#include <QApplication>
#include <QWidget>

#include <map>

namespace vimble {

namespace {

std::map<const QWidget*, std::shared_ptr<HostViewController>>& hostControllers()
{
    static std::map<const QWidget*, std::shared_ptr<HostViewController>> controllers;
    return controllers;
}

ViewController* hostController(QWidget& window)
{
    auto& controllers = hostControllers();
    auto found = controllers.find(&window);
    if (found != controllers.end())
        return found->second.get();
    auto controller = std::make_shared<HostViewController>(window);
    controllers.emplace(&window, controller);
    // Only the pointer is captured, as a map key; it is never dereferenced after destruction.
    QObject::connect(&window, &QObject::destroyed, [key = &window] { hostControllers().erase(key); });
    return controller.get();
}

bool isLibraryWindow(const QWidget* window)
{
    return qobject_cast<const PresentationWindow*>(window) != nullptr;
}

} // namespace

QWidget* KeyWindow::current()
{
    const auto open = PresentationWindow::openWindows();
    // The last entry of openWindows is taken as the library's top window.
    if (!open.isEmpty())
        return open.last();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !isLibraryWindow(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && !isLibraryWindow(active->window()))
        return active->window();
    // Some desktops (no window manager, a kiosk) report no active window at all; a host that
    // shows one window then plainly works in that one.
    QWidget* only = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || isLibraryWindow(window) || window->windowType() != Qt::Window)
            continue;
        // A second candidate makes the choice ambiguous, so none is returned.
        if (only)
            return nullptr;
        only = window;
    }
    return only;
}

ViewController* KeyWindow::rootViewController(QWidget* window)
{
    if (!window)
        return nullptr;
    // Any widget may be passed; it is raised to its top-level window first.
    window = window->window();
    if (auto* presentation = qobject_cast<PresentationWindow*>(window)) {
        ViewController* root = presentation->viewController();
        while (root && root->presentingViewController())
            root = root->presentingViewController();
        return root;
    }
    if (auto* owner = ViewController::owning(window))
        return owner;
    return hostController(*window);
}

} // namespace vimble
