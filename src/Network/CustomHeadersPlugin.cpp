/*
 * Prepares every outgoing request: the cache policy from the target's settings, then the stored
 * access token as the authtoken header, but only for targets that carry the session and go to the
 * service's origin.
 */
#include "Network/CustomHeadersPlugin.h"

#include "Network/TargetTypeSettings.h"
#include "Network/TokenStoring.h"

namespace vimble {

namespace {

bool sameOrigin(const QUrl& left, const QUrl& right)
{
    // Case is ignored and a missing port counts as the scheme's default, so an https URL without a
    // port matches the same host at port 443.
    const auto defaultPort = [](const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return left.scheme().compare(right.scheme(), Qt::CaseInsensitive) == 0
        && left.host().compare(right.host(), Qt::CaseInsensitive) == 0
        && left.port(defaultPort(left)) == right.port(defaultPort(right));
}

} // namespace

CustomHeadersPlugin::CustomHeadersPlugin(TokenStoring& tokenProvider, QUrl serviceUrl)
    : tokenProvider_(tokenProvider)
    , serviceUrl_(std::move(serviceUrl))
{
}

QNetworkRequest CustomHeadersPlugin::prepare(QNetworkRequest request, const TargetType& target) const
{
    const auto* settings = dynamic_cast<const TargetTypeSettings*>(&target);
    if (!settings)
        return request;
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         settings->needCache() ? QNetworkRequest::PreferCache : QNetworkRequest::PreferNetwork);
    if (!settings->carriesSession())
        return request;
    // The token is the session's secret: it goes to the service and nowhere else.
    if (!sameOrigin(request.url(), serviceUrl_))
        return request;
    // Without a loaded token the request goes out with no authtoken header.
    if (const auto token = tokenProvider_.load(Token::access))
        request.setRawHeader("authtoken", token->value.toUtf8());
    return request;
}

} // namespace vimble
