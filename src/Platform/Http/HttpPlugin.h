#pragma once

#include <QNetworkRequest>

namespace vimble {

class TargetType;

/// Prepares every outgoing request of a provider, in the provider's plugin order.
class HttpPlugin {
public:
    virtual ~HttpPlugin() = default;
    virtual QNetworkRequest prepare(QNetworkRequest request, const TargetType& target) const = 0;
};

} // namespace vimble
