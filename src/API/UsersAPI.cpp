/*
 * Maps each UsersAPI call to its URL path, HTTP method and body, and maps a profile update's 409
 * status to the endpoint's own error. Each mapping visits the stored variant with one lambda per
 * case. A case added to UsersAPI::Case therefore needs a lambda in every std::visit here, or the
 * visit will not compile.
 */
#include "API/UsersAPI.h"

#include "Platform/Foundation/Overloaded.h"

#include "Common/AppConstants.h"
#include "Common/NetworkError.h"

namespace vimble {

namespace {


} // namespace

QString UsersAPI::Error::localizedText() const
{
    // Returned for every case, since userAlreadyExist is the only one.
    return QStringLiteral("This nickname is already taken");
}

QUrl UsersAPI::baseURL() const
{
    return AppConstants::ApiConstants::apiUrl();
}

QString UsersAPI::path() const
{
    // UpdateProfile and GetCurrentUserProfile share a path and differ only by method;
    // GetProfileById appends the id, so id 42 gives "v1/auth/user/42".
    return std::visit(Overloaded {
                          [](const UpdateProfile&) { return QStringLiteral("v1/auth/user"); },
                          [](const GetProfileById& call) {
                              return QStringLiteral("v1/auth/user/") + QString::number(call.request.userId);
                          },
                          [](const GetUsers&) { return QStringLiteral("v1/auth/users"); },
                          [](const GetCurrentUserProfile&) { return QStringLiteral("v1/auth/user"); },
                      },
                      value_);
}

HttpMethod UsersAPI::method() const
{
    // GetUsers uses POST, and task() sends its filter as a JSON body.
    return std::visit(Overloaded {
                          [](const UpdateProfile&) { return HttpMethod::put; },
                          [](const GetProfileById&) { return HttpMethod::get; },
                          [](const GetUsers&) { return HttpMethod::post; },
                          [](const GetCurrentUserProfile&) { return HttpMethod::get; },
                      },
                      value_);
}

HttpTask UsersAPI::task() const
{
    // The two GET calls send no body; the two calls holding an UpdateProfileRequest send its
    // toJson form.
    return std::visit(Overloaded {
                          [](const UpdateProfile& call) { return HttpTask::json(call.request.toJson()); },
                          [](const GetProfileById&) { return HttpTask::requestPlain(); },
                          [](const GetUsers& call) { return HttpTask::json(call.request.toJson()); },
                          [](const GetCurrentUserProfile&) { return HttpTask::requestPlain(); },
                      },
                      value_);
}

QList<int> UsersAPI::customStatusCodes() const
{
    // Only UpdateProfile declares custom codes; every other call gets an empty list.
    if (!std::holds_alternative<UpdateProfile>(value_))
        return {};
    QList<int> codes;
    // With the single case this yields [409].
    for (Error::Case error : Error::allCases)
        codes.append(Error(error).statusCode());
    return codes;
}

std::shared_ptr<const LocalizedTextError> UsersAPI::localizedErrorForStatusCode(int statusCode) const
{
    // A linear search over allCases: 409 returns the userAlreadyExist error.
    for (Error::Case error : Error::allCases) {
        if (Error(error).statusCode() == statusCode)
            return std::make_shared<Error>(error);
    }
    // Any other status falls through to the generic error.
    return std::make_shared<NetworkError>(NetworkError::somethingWasWrong());
}

} // namespace vimble
