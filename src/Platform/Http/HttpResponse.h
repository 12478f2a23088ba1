#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

namespace vimble {

/// What the server answered to one request.
struct HttpResponse {
    int statusCode = 0;
    QByteArray data;
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrl url;
};

} // namespace vimble
