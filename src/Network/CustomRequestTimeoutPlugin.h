#pragma once

#include "Platform/Http/HttpPlugin.h"

namespace vimble {

/// Leaves requests as they are: the time-out is the session's, not set per request.
class CustomRequestTimeoutPlugin final : public HttpPlugin {
public:
    QNetworkRequest prepare(QNetworkRequest request, const TargetType&) const override { return request; }
};

} // namespace vimble
