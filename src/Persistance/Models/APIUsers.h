/*
 * Holds a decoded list of users, filled by decode from the "users" key and compared element by
 * element with ==.
 */
#pragma once

#include "Persistance/Models/APIUser.h"

#include <QList>

namespace vimble {

struct APIUsers {
    static constexpr const char* recordName = "APIUsers";

    QList<APIUser> users;

    static APIUsers decode(KeyedDecoder& container);
    bool operator==(const APIUsers&) const = default;
};

} // namespace vimble
