/*
 * Maps each `AuthAPI` case to its request. All three are POSTs to the API base URL whose form body
 * is the case's request JSON, and only the path differs. Restore and refresh declare the status
 * codes of `Error::allCases` as their own; registration declares none.
 */
#include "Network/AuthAPI.h"

#include "Platform/Foundation/Overloaded.h"

#include "Common/AppConstants.h"
#include "Common/NetworkError.h"
#include "Resources/Localizations.h"

namespace vimble {

namespace {


} // namespace

QString AuthAPI::Error::localizedText() const
{
    return localizedString(Localizations::General::vimbleErrorGeneral);
}

QUrl AuthAPI::baseURL() const
{
    return AppConstants::ApiConstants::apiUrl();
}

QString AuthAPI::path() const
{
    return std::visit(Overloaded {
                          [](const Register&) { return QStringLiteral("v1/auth/register"); },
                          [](const Restore&) { return QStringLiteral("v1/auth/restore"); },
                          [](const RefreshToken&) { return QStringLiteral("v1/auth/refresh"); },
                      },
                      value_);
}

HttpMethod AuthAPI::method() const
{
    return HttpMethod::post;
}

HttpTask AuthAPI::task() const
{
    return HttpTask::form(std::visit([](const auto& call) { return call.request.toJson(); }, value_));
}

QList<int> AuthAPI::customStatusCodes() const
{
    // With no declared codes, a 403 from registration is not turned into `userNotFound`.
    if (std::holds_alternative<Register>(value_))
        return {};
    QList<int> codes;
    for (Error::Case error : Error::allCases)
        codes.append(Error(error).statusCode());
    return codes;
}

std::shared_ptr<const LocalizedTextError> AuthAPI::localizedErrorForStatusCode(int statusCode) const
{
    for (Error::Case error : Error::allCases) {
        if (Error(error).statusCode() == statusCode)
            return std::make_shared<Error>(error);
    }
    // A status code matching no `Error` case falls back to the generic `somethingWasWrong`.
    return std::make_shared<NetworkError>(NetworkError::somethingWasWrong());
}

} // namespace vimble
