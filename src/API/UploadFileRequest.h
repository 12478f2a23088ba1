#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vimble {

/// One file to upload, in practice a compressed photo.
struct UploadFileRequest {
    QByteArray file;
    std::optional<QString> mimeType = QStringLiteral("image/jpeg");

    /// The bytes in Base64, "mimeType" only when set. The upload itself sends a multipart form.
    QJsonObject toJson() const
    {
        QJsonObject object { { QStringLiteral("file"), QString::fromLatin1(file.toBase64()) } };
        if (mimeType)
            object.insert(QStringLiteral("mimeType"), *mimeType);
        return object;
    }

    bool operator==(const UploadFileRequest&) const = default;
};

} // namespace vimble
