#pragma once

#include <QByteArray>

namespace vimble {

enum class HttpMethod { get, post, put, patch, delete_ };

/// The method's name on the wire, "GET" and so on.
QByteArray rawValue(HttpMethod method);

} // namespace vimble
