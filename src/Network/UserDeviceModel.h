#pragma once

#include <QString>

namespace vimble {

/// A stored device or user identifier.
struct UserDeviceModel {
    QString value;

    bool operator==(const UserDeviceModel&) const = default;
};

} // namespace vimble
