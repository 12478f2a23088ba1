#pragma once

#include "Platform/Http/HttpPlugin.h"

namespace vimble {

class Clock;

/// Sets the "Timezone" header to the device's current time zone, read anew for every request.
class CustomTimeZonePlugin final : public HttpPlugin {
public:
    explicit CustomTimeZonePlugin(Clock& clock);

    QNetworkRequest prepare(QNetworkRequest request, const TargetType& target) const override;

private:
    Clock& clock_;
};

} // namespace vimble
