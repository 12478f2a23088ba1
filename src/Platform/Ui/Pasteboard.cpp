#include "Platform/Ui/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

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

} // namespace vimble
