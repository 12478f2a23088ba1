/*
 * Reads and writes text, addresses and images on the application's clipboard through one shared
 * instance. Each call returns an empty value, or does nothing, when no clipboard is available.
 */
#include "Platform/Ui/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vimble {

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

QString Pasteboard::string() const
{
    auto* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void Pasteboard::setString(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QUrl Pasteboard::url() const
{
    auto* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // hasUrls only reports that the format is present, so the list itself is checked too before
    // its first entry is taken.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    return data->urls().first();
}

void Pasteboard::setUrl(const QUrl& url)
{
    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // The clipboard takes ownership of this new data object.
    auto* data = new QMimeData;
    data->setUrls({ url });
    data->setText(url.toString());
    clipboard->setMimeData(data);
}

QImage Pasteboard::image() const
{
    auto* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

void Pasteboard::setImage(const QImage& image)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
}

} // namespace vimble
