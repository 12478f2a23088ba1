/*
 * Gives the library its key window and link opening. The shared instance opens links through
 * QDesktopServices, and a test can inject its own opener.
 */
#include "Platform/Ui/Application.h"

#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/KeyWindow.h"
#include "Platform/Ui/UiEnvironment.h"

#include <QDesktopServices>

namespace vimble {

Application& Application::shared()
{
    static Application application([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    return application;
}

Application::Application(UrlOpener opener)
    : opener_(std::move(opener))
{
}

QWidget* Application::keyWindow() const
{
    return KeyWindow::current();
}

bool Application::canOpenUrl(const QUrl& url) const
{
    // The scheme is compared lower-cased, so "HTTPS" passes; a link without a host fails.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.host().isEmpty();
}

void Application::open(const QUrl& url, const QVariantMap&, OpenCompletion completion)
{
    // Short-circuits, so the opener never runs for a refused link or when none is set. The
    // completion is posted rather than called.
    const bool opened = canOpenUrl(url) && opener_ && opener_(url);
    if (completion)
        UiEnvironment::scheduler().post([completion = std::move(completion), opened] { completion(opened); });
}

QString Application::openSettingsUrlString()
{
    return {};
}

} // namespace vimble
