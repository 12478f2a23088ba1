/*
 * Supplies the default endpoint error: the same somethingWasWrong for every status code.
 */
#include "Network/TargetTypeSettings.h"

#include "Common/NetworkError.h"

namespace vimble {

std::shared_ptr<const LocalizedTextError> TargetTypeSettings::localizedErrorForStatusCode(int) const
{
    return std::make_shared<NetworkError>(NetworkError::somethingWasWrong());
}

} // namespace vimble
