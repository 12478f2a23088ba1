#pragma once

#include "Network/AuthAPI.h"
#include "Network/AuthAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"
#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Models/APIUser.h"

#include <functional>
#include <memory>

namespace vimble {

class AccountHolderStorage;
class CoreDataService;
class TokenStoring;
class UserDeviceStoring;

/// Sends the session calls and keeps what follows from their answers: the tokens and the user id
/// in the keychain, the account holder id, and the user in the store. When the service no longer
/// knows the session it logs out and closes the library.
class AuthAPIService final : public AuthAPIProvider, public RetriableAPIService<AuthAPI> {
public:
    /// Where the service keeps the session; the shared instances where left empty.
    struct Environment {
        NetworkManager* networkManager = nullptr;
        TokenStoring* tokens = nullptr;
        UserDeviceStoring* identity = nullptr;
        AccountHolderStorage* accountHolder = nullptr;
        /// Closes the library; the hook set with `setCloseLibraryHook` when empty.
        std::function<void()> closeLibrary;
    };

    AuthAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider, CoreDataService& storage);
    AuthAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider, CoreDataService& storage,
                   Environment environment);

    /// A service over a new users provider and the background storage.
    static std::shared_ptr<AuthAPIService> makeDefault();

    /// How a forced logout closes the library; the entry object sets it.
    static void setCloseLibraryHook(std::function<void()> hook);

    using HandlerCompletion = AuthAPIProvider::HandlerCompletion;

    using AuthAPIProvider::refreshToken;
    using AuthAPIProvider::register_;
    using AuthAPIProvider::restore;

    void register_(const RegisterRequest& registerRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                   AccountHolderCompletion completion, HandlerCompletion handlerCompletion) override;
    void restore(const RestoreRequest& restoreRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                 AccountHolderCompletion completion, HandlerCompletion handlerCompletion) override;
    void refreshToken(const RefreshTokenRequest& refreshTokenRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                      TokensCompletion completion) override;

    /// Closes the library, first forgetting the stored user id when told to.
    void logout(bool forgetUserId);

private:
    void processRegisterResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                               HandlerCompletion handlerCompletion, AccountHolderCompletion completion);
    void processRestoreResult(const NetworkResult& result, const RestoreRequest& sent,
                              std::shared_ptr<APIFailureHandable> failureHandler, AccountHolderCompletion completion);
    void processRefreshTokenResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                                   TokensCompletion completion);
    /// Whether an answer to a call sent while the store kept `member`'s records belongs to a member
    /// the device has since left: such an answer is dropped, so the new member never takes up an
    /// earlier one's tokens.
    bool isEarlierMember(quint64 member) const;
    /// The user id of the account holder as the store last took it from the service; none
    /// without an account holder or a stored record of them.
    std::optional<QString> storedHolderUid();
    /// A registration's new member: false when the keychain refused a write.
    bool storeSession(const APIAccountHolder& holder);
    /// A renewed session of a member the service knows: what the keychain refuses now, this run
    /// goes on with, and the keychain takes once the keyring opens.
    void keepSession(const APIAccountHolder& holder);
    void keepTokens(const APITokens& tokens);
    void recordAccountHolder(const APIUser& user);
    /// Removes the access and refresh tokens, so that the next 401 restores the session instead.
    void forgetTokens();

    std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider_;
    CoreDataService& storage_;
    NetworkDecoder decoder_;
    TokenStoring& tokens_;
    UserDeviceStoring& identity_;
    AccountHolderStorage& accountHolder_;
    std::function<void()> closeLibrary_;
};

} // namespace vimble
