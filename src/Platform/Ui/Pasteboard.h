#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

namespace vimble {

/// The system's general pasteboard (the clipboard). Each setter replaces everything it holds.
class Pasteboard {
public:
    static Pasteboard& general();

    QString string() const;
    void setString(const QString& text);

    /// The first address on the pasteboard, if any.
    QUrl url() const;
    /// Puts the address both as an address and as its text.
    void setUrl(const QUrl& url);

    QImage image() const;
    void setImage(const QImage& image);
};

} // namespace vimble
