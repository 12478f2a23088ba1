#pragma once

#include "Common/LocalizedTextError.h"
#include "Network/RefreshTokenRequest.h"
#include "Network/RegisterRequest.h"
#include "Network/RestoreRequest.h"
#include "Network/TargetTypeSettings.h"

#include <array>
#include <variant>

namespace vimble {

/// The session calls: registration, restore and token refresh, each a form-encoded POST. They
/// never carry the access token.
class AuthAPI final : public TargetTypeSettings {
public:
    struct Register {
        RegisterRequest request;
    };
    struct Restore {
        RestoreRequest request;
    };
    struct RefreshToken {
        RefreshTokenRequest request;
    };
    using Case = std::variant<Register, Restore, RefreshToken>;

    /// The endpoint's own error for the status code it declares.
    class Error final : public LocalizedTextError {
    public:
        enum class Case { userNotFound };
        static constexpr std::array<Case, 1> allCases { Case::userNotFound };

        explicit Error(Case value)
            : value_(value)
        {
        }
        Case value() const { return value_; }
        int statusCode() const { return 403; }
        QString localizedText() const override;
        // The base has no equality of its own, so a defaulted one would be deleted.
        bool operator==(const Error& other) const { return value_ == other.value_; }

    private:
        Case value_;
    };

    // "register" is a reserved word.
    static AuthAPI register_(RegisterRequest request) { return AuthAPI(Register { std::move(request) }); }
    static AuthAPI restore(RestoreRequest request) { return AuthAPI(Restore { std::move(request) }); }
    static AuthAPI refreshToken(RefreshTokenRequest request) { return AuthAPI(RefreshToken { std::move(request) }); }

    const Case& value() const { return value_; }

    QUrl baseURL() const override;
    QString path() const override;
    HttpMethod method() const override;
    HttpTask task() const override;
    QList<int> customStatusCodes() const override;
    std::shared_ptr<const LocalizedTextError> localizedErrorForStatusCode(int statusCode) const override;
    /// The session calls make the session; they never carry one.
    bool carriesSession() const override { return false; }

private:
    explicit AuthAPI(Case value)
        : value_(std::move(value))
    {
    }

    Case value_;
};

} // namespace vimble
