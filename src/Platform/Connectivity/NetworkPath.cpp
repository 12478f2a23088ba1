/*
 * Tells whether a path goes through a given interface type, by a linear search of its used types.
 */
#include "Platform/Connectivity/NetworkPath.h"

#include <algorithm>

namespace vimble {

bool NetworkPath::usesInterfaceType(InterfaceType type) const
{
    return std::find(usedInterfaceTypes.begin(), usedInterfaceTypes.end(), type) != usedInterfaceTypes.end();
}

} // namespace vimble
