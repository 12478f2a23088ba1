/*
 * Maps each HttpMethod to its upper-case token for the request line; every enumerator returns
 * inside the switch, so Q_UNREACHABLE is never reached.
 */
#include "Platform/Http/HttpMethod.h"

namespace vimble {

QByteArray rawValue(HttpMethod method)
{
    switch (method) {
    case HttpMethod::get:
        return QByteArrayLiteral("GET");
    case HttpMethod::post:
        return QByteArrayLiteral("POST");
    case HttpMethod::put:
        return QByteArrayLiteral("PUT");
    case HttpMethod::patch:
        return QByteArrayLiteral("PATCH");
    case HttpMethod::delete_:
        return QByteArrayLiteral("DELETE");
    }
    Q_UNREACHABLE();
}

} // namespace vimble
