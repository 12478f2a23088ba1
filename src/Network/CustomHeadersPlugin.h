#pragma once

#include "Platform/Http/HttpPlugin.h"

#include <QUrl>

namespace vimble {

class TokenStoring;

/// Sets the cache policy and, on requests to the service's own origin that are not session calls,
/// the "authtoken" header with the stored access token, read anew for every request.
class CustomHeadersPlugin final : public HttpPlugin {
public:
    CustomHeadersPlugin(TokenStoring& tokenProvider, QUrl serviceUrl);

    QNetworkRequest prepare(QNetworkRequest request, const TargetType& target) const override;

private:
    TokenStoring& tokenProvider_;
    QUrl serviceUrl_;
};

} // namespace vimble
