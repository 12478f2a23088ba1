/*
 * Decodes the answer of muting or unmuting a topic from its required "success" flag.
 */
#include "Persistance/Models/APIMuteUnmuteTopic.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIMuteUnmuteTopic APIMuteUnmuteTopic::decode(KeyedDecoder& container)
{
    return APIMuteUnmuteTopic { container.flag(QStringLiteral("success")) };
}

} // namespace vimble
