/*
 * Describes the four user calls as a value: a static factory picks one variant case with its
 * request, and the overrides in the .cpp read that case back to build the HTTP request. The
 * constructor is private, so the factories are the only way to create one. The nested Error
 * carries the single endpoint-specific failure and can be compared and hashed.
 */
#pragma once

#include "API/GetProfileByIdRequest.h"
#include "API/UpdateProfileRequest.h"
#include "Common/LocalizedTextError.h"
#include "Network/TargetTypeSettings.h"

#include <QHashFunctions>

#include <array>
#include <variant>

namespace vimble {

/// The user profile calls under "v1/auth/user" and "v1/auth/users".
class UsersAPI final : public TargetTypeSettings {
public:
    struct UpdateProfile {
        UpdateProfileRequest request;
    };
    struct GetProfileById {
        GetProfileByIdRequest request;
    };
    struct GetUsers {
        UpdateProfileRequest request;
    };
    // Carries no request; path and method alone make this call.
    struct GetCurrentUserProfile { };
    using Case = std::variant<UpdateProfile, GetProfileById, GetUsers, GetCurrentUserProfile>;

    /// The endpoint's own error for the status code it declares. Its text is fixed English.
    class Error final : public LocalizedTextError {
    public:
        enum class Case { userAlreadyExist };
        // Lists every Case so the .cpp can loop over them; a new case must be added here and the
        // array size raised.
        static constexpr std::array<Case, 1> allCases { Case::userAlreadyExist };

        explicit Error(Case value)
            : value_(value)
        {
        }
        Case value() const { return value_; }
        // The same code for every case, which the .cpp's reverse lookup relies on.
        int statusCode() const { return 409; }
        QString localizedText() const override;
        // The base has no equality of its own, so a defaulted one would be deleted.
        bool operator==(const Error& other) const { return value_ == other.value_; }

    private:
        Case value_;
    };

    static UsersAPI updateProfile(UpdateProfileRequest request)
    {
        return UsersAPI(UpdateProfile { std::move(request) });
    }
    // The request is taken by value and copied into the case, unlike the moved profile requests.
    static UsersAPI getProfileById(GetProfileByIdRequest request) { return UsersAPI(GetProfileById { request }); }
    static UsersAPI getUsers(UpdateProfileRequest request) { return UsersAPI(GetUsers { std::move(request) }); }
    static UsersAPI getCurrentUserProfile() { return UsersAPI(GetCurrentUserProfile {}); }

    const Case& value() const { return value_; }

    QUrl baseURL() const override;
    QString path() const override;
    HttpMethod method() const override;
    HttpTask task() const override;
    QList<int> customStatusCodes() const override;
    std::shared_ptr<const LocalizedTextError> localizedErrorForStatusCode(int statusCode) const override;

private:
    explicit UsersAPI(Case value)
        : value_(std::move(value))
    {
    }

    Case value_;
};

// Hashes the enum's underlying int, the same field operator== compares, so equal errors hash
// alike.
inline size_t qHash(const UsersAPI::Error& error, size_t seed = 0)
{
    return ::qHash(static_cast<int>(error.value()), seed);
}

} // namespace vimble
