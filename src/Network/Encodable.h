#pragma once

#include <QJsonObject>
#include <QVariantMap>

namespace vimble {

/// A request body: anything that writes itself as one JSON object, its optional members only
/// when set and its dates as milliseconds since 1970.
template <class Body>
concept Encodable = requires(const Body& body) {
    { body.toJson() } -> std::convertible_to<QJsonObject>;
};

/// The parameters of a request body: booleans stay booleans, numbers numbers, and an unset
/// optional member is no key at all.
template <Encodable Body>
QVariantMap dictionary(const Body& body)
{
    return QJsonObject(body.toJson()).toVariantMap();
}

} // namespace vimble
