#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vimble {

/// One part of a multipart/form-data body.
struct MultipartFormPart {
    QByteArray data;
    QString name;
    std::optional<QString> fileName;
    std::optional<QString> mimeType;
};

} // namespace vimble
