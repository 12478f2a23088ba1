/*
 * Turns a report's answer into a result from its required "success" flag.
 */
#include "Persistance/Models/APIReports.h"

#include "Platform/Foundation/KeyedDecoder.h"

namespace vimble {

APIReports APIReports::decode(KeyedDecoder& container)
{
    return APIReports { container.flag(QStringLiteral("success")) };
}

} // namespace vimble
