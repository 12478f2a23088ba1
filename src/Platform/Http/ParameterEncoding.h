#pragma once

#include "Platform/Http/MultipartFormPart.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace vimble {

/// Parameters as "key=value&..." with keys in ascending order, every character but the unreserved
/// ones percent-encoded (so '+', '/' and '=' in values survive), booleans as true and false,
/// integral numbers in decimal, arrays as "key[]=..." and nested objects as "key[member]=...".
QByteArray percentEncodedParameters(const QJsonObject& parameters);

/// A multipart/form-data body of `parts` between `boundary` lines. Quotes in names become %22
/// and line breaks are dropped, so a name cannot end its header field early.
QByteArray multipartFormData(const QList<MultipartFormPart>& parts, const QByteArray& boundary);

} // namespace vimble
