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
    /// The header fields as received, in order.
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrl url;
    /// False for a stubbed answer, which never saw an HTTP exchange and so has no header fields.
    bool hasHttpResponse = true;

    /// The first header field of that name (case-insensitive), or a null array.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

} // namespace vimble
