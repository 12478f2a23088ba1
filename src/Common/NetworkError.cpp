/*
 * Builds the error cases and turns each into either the text a user sees or a fixed developer
 * description. The factories for cases with a payload set only the one pointer their case uses,
 * and every other case leaves both pointers empty.
 */
#include "Common/NetworkError.h"

#include "Platform/Http/HttpResponse.h"
#include "Resources/Localizations.h"

namespace vimble {

using General = Localizations::General;

NetworkError NetworkError::accountBlocked(std::shared_ptr<const HttpResponse> response)
{
    NetworkError error(Kind::accountBlocked);
    error.response_ = std::move(response);
    return error;
}

NetworkError NetworkError::customRequestError(std::shared_ptr<const LocalizedTextError> customError)
{
    NetworkError error(Kind::customRequestError);
    error.customError_ = std::move(customError);
    return error;
}

QString NetworkError::localizedText() const
{
    switch (kind_) {
    case Kind::customRequestError:
        // A custom error made without a payload falls back to the general text, so a null pointer
        // is never dereferenced.
        return customError_ ? customError_->localizedText() : localizedString(General::vimbleErrorGeneral);
    case Kind::notConnected:
        return localizedString(General::vimbleErrorNoNetwork);
    case Kind::unauthorized:
        return localizedString(General::vimbleErrorLogout);
    case Kind::noData:
        return localizedString(General::vimbleErrorViewNoContent);
    case Kind::keychainLocked:
        return localizedString(General::vimbleErrorKeyringLocked);
    case Kind::accountBlocked:
    case Kind::badResponseFormat:
    case Kind::somethingWasWrong:
        // These cases have no text of their own and share the general message below.
        break;
    }
    return localizedString(General::vimbleErrorGeneral);
}

QString NetworkError::description() const
{
    // The case is shown by its position in the enumeration; for example, notConnected gives 2.
    return QStringLiteral("The operation couldn't be completed. (vimble::NetworkError error %1.)")
        .arg(static_cast<int>(kind_));
}

} // namespace vimble
