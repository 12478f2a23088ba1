/*
 * Turns a message action's answer into a result by reading its required "success" flag.
 */
#include "Persistance/Models/APIMessageActionResult.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIMessageActionResult APIMessageActionResult::decode(KeyedDecoder& container)
{
    return APIMessageActionResult { container.flag(QStringLiteral("success")) };
}

} // namespace vimble
