/*
 * Decodes a user list from the required "users" key.
 */
#include "Persistance/Models/APIUsers.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIUsers APIUsers::decode(KeyedDecoder& container)
{
    return APIUsers { container.list<APIUser>(QStringLiteral("users")) };
}

} // namespace vimble
