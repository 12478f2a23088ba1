#pragma once

#include "Network/RefreshTokenRequest.h"
#include "Network/RegisterRequest.h"
#include "Network/RestoreRequest.h"
#include "Persistance/Models/APIAccountHolder.h"

#include <functional>
#include <memory>

namespace vimble {

class APIFailureHandable;

/// Registration, session restore and token refresh, as the topics screen and the failure handler
/// call them. Completions run only on success; failures go to the failure handler, if any.
class AuthAPIProvider {
public:
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;
    using AccountHolderCompletion = std::function<void(const APIAccountHolder&)>;
    using TokensCompletion = std::function<void(const APITokens&)>;

    virtual ~AuthAPIProvider() = default;

    // "register" is a reserved word.
    virtual void register_(const RegisterRequest& registerRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                           AccountHolderCompletion completion, HandlerCompletion handlerCompletion) = 0;
    virtual void restore(const RestoreRequest& restoreRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                         AccountHolderCompletion completion, HandlerCompletion handlerCompletion) = 0;
    virtual void refreshToken(const RefreshTokenRequest& refreshTokenRequest,
                              std::shared_ptr<APIFailureHandable> failureHandler, TokensCompletion completion) = 0;

    void register_(const RegisterRequest& registerRequest, AccountHolderCompletion completion)
    {
        register_(registerRequest, nullptr, std::move(completion), {});
    }
    void restore(const RestoreRequest& restoreRequest, AccountHolderCompletion completion)
    {
        restore(restoreRequest, nullptr, std::move(completion), {});
    }
    void refreshToken(const RefreshTokenRequest& refreshTokenRequest, TokensCompletion completion)
    {
        refreshToken(refreshTokenRequest, nullptr, std::move(completion));
    }
};

} // namespace vimble
