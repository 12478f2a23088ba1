/*
 * Factory functions for the fault kinds; answer faults never mark the request handled, while a
 * gated fault always does.
 */
#include "devservice/Fault.h"

namespace vimble::devservice {

Fault Fault::withStatus(int status)
{
    // The status varies, but the body is always the same short JSON message.
    return Fault{Kind::answer, status, QByteArrayLiteral(R"({"message":"injected failure"})"), false};
}

Fault Fault::withBody(QByteArray body)
{
    return Fault{Kind::answer, 200, std::move(body), false};
}

Fault Fault::dropped(bool handled)
{
    return Fault{Kind::drop, 0, {}, handled};
}

Fault Fault::held(bool handled)
{
    return Fault{Kind::hold, 0, {}, handled};
}

Fault Fault::gated()
{
    return Fault{Kind::gate, 0, {}, true};
}

} // namespace vimble::devservice
