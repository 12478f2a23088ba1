#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace vimble {

/// Parameters as "key=value&..." with keys in ascending order, every character but the unreserved
/// ones percent-encoded (so '+', '/' and '=' in values survive), booleans as true and false,
/// integral numbers in decimal, arrays as "key[]=..." and nested objects as "key[member]=...".
QByteArray percentEncodedParameters(const QJsonObject& parameters);

} // namespace vimble
