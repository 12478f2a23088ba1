/*
 * Decodes the answer of editing or deleting a reply from its required "success" flag.
 */
#include "Persistance/Models/APIReplyActionResult.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIReplyActionResult APIReplyActionResult::decode(KeyedDecoder& container)
{
    return APIReplyActionResult { container.flag(QStringLiteral("success")) };
}

} // namespace vimble
