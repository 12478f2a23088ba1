#pragma once

#include "Network/AuthAPIProvider.h"

namespace vimble::test {

/// A session service that never answers: for screens over stub services that answer no 401.
class NoSessionService final : public AuthAPIProvider {
public:
    void register_(const RegisterRequest&, std::shared_ptr<APIFailureHandable>, AccountHolderCompletion,
                   HandlerCompletion) override
    {
    }
    void restore(const RestoreRequest&, std::shared_ptr<APIFailureHandable>, AccountHolderCompletion,
                 HandlerCompletion) override
    {
    }
    void refreshToken(const RefreshTokenRequest&, std::shared_ptr<APIFailureHandable>, TokensCompletion) override { }
};

} // namespace vimble::test
