/*
 * Maps each nickname validation error to its localized message, looked up again on every call.
 */
#include "Presentation/Profile/ValidationError.h"

#include "Resources/Localizations.h"

namespace vimble {

QString localizedText(ValidationError error)
{
    switch (error) {
    case ValidationError::tooShort:
        return localizedString(Localizations::General::vimbleErrorProfileShortName);
    case ValidationError::alreadyTaken:
        return localizedString(Localizations::General::vimbleErrorUpdateProfileUserAlreadyExists);
    }
    // Reached only for a value outside the enum; the result is an empty string.
    return {};
}

} // namespace vimble
