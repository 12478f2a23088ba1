#pragma once

#include "Platform/Ui/Application.h"
#include "Platform/Ui/ViewController.h"

#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QWidget;

namespace vimble {

/// Window access and link opening on the application object.
struct ApplicationExtensions {
    ApplicationExtensions() = delete;

    /// The key window, or nullptr when there is none.
    static QWidget* window();

    /// Presents from the key window's root screen, or from the screen that root presents; only
    /// that one level is looked at. Without a key window nothing happens and the completion never runs.
    static void presentFromWindow(std::shared_ptr<ViewController> viewController, bool animated,
        ViewController::Completion completion = {});

    /// The top screen above the key window's root screen; nullptr without a key window.
    static ViewController* topViewController();
    /// Descends through navigation containers (their visible screen) and presentations to the
    /// screen on top; nullptr for a container that shows nothing.
    static ViewController* topViewController(ViewController* base);

    /// Opens the application's page in the system settings. The Linux desktops have no such page:
    /// this does nothing there.
    static void openSettings(Application& application = Application::shared());

    /// Opens `url` when the application can; false, with the completion never called, otherwise.
    static bool openSafely(Application& application, const std::optional<QUrl>& url, const QVariantMap& options = {},
        Application::OpenCompletion completion = {});
};

} // namespace vimble
