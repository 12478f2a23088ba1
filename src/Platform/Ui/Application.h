#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace vimble {

/// The application object as the library sees it: its key window and the opening of links.
class Application {
public:
    /// Hands a link to the desktop; true when the desktop took it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    using OpenCompletion = std::function<void(bool opened)>;

    /// The shared application opens links with the desktop's browser.
    static Application& shared();
    explicit Application(UrlOpener opener);

    QWidget* keyWindow() const;

    /// Only web addresses (https, http) with a host; `file:` and custom schemes are refused.
    bool canOpenUrl(const QUrl& url) const;
    /// Opens a link `canOpenUrl` accepts; the completion is posted with the outcome, and with
    /// false for a refused link.
    void open(const QUrl& url, const QVariantMap& options = {}, OpenCompletion completion = {});

    /// The page of this application in the system settings. The Linux desktops have no such
    /// page, so the text is empty and opening it does nothing.
    static QString openSettingsUrlString();

    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

private:
    UrlOpener opener_;
};

} // namespace vimble
