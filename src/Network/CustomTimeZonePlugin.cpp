/*
 * Stamps each request with a Timezone header holding the clock's current time-zone id, read when
 * the request is prepared.
 */
#include "Network/CustomTimeZonePlugin.h"

#include "Platform/Foundation/Clock.h"

namespace vimble {

CustomTimeZonePlugin::CustomTimeZonePlugin(Clock& clock)
    : clock_(clock)
{
}

QNetworkRequest CustomTimeZonePlugin::prepare(QNetworkRequest request, const TargetType&) const
{
    request.setRawHeader("Timezone", clock_.timeZone().id());
    return request;
}

} // namespace vimble
