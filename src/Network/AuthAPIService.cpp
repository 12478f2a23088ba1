/*
 * Sends the session calls through `RetriableAPIService` and turns their answers into session
 * state. Registration saves the tokens and user id, and reports a failure when the keychain
 * refuses them. Restore and refresh only keep them, so they apply for this run even while the
 * keychain is locked. Restore and refresh answers are dropped when the storage's member generation
 * changed while they were on their way. Answers that end the session clear what the service
 * refused, then close the library through the injected closer or the process-wide hook.
 */
#include "Network/AuthAPIService.h"

#include "Network/TokenStorage.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"
#include "Persistance/Core/CoreDataService.h"
#include "Persistance/Models/UsersProvider.h"

namespace vimble {

namespace {

// A function-local static gives one hook for the whole process, empty until `setCloseLibraryHook`.
// The default closer reads it at call time, so a hook set after construction still applies.
std::function<void()>& closeLibraryHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

AuthAPIService::AuthAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider,
                               CoreDataService& storage)
    : AuthAPIService(std::move(accountDataProvider), storage, Environment())
{
}

// Each missing member of `environment` falls back to its shared instance. All are held by
// reference, so injected ones must outlive the service.
AuthAPIService::AuthAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider,
                               CoreDataService& storage, Environment environment)
    : RetriableAPIService<AuthAPI>(environment.networkManager ? *environment.networkManager : NetworkManager::shared())
    , accountDataProvider_(std::move(accountDataProvider))
    , storage_(storage)
    , tokens_(environment.tokens ? *environment.tokens : TokenStorage::shared())
    , identity_(environment.identity ? *environment.identity : UserDeviceStorage::shared())
    , accountHolder_(environment.accountHolder ? *environment.accountHolder : AppCache::shared())
    , closeLibrary_(environment.closeLibrary ? std::move(environment.closeLibrary) : [] {
        // With no hook set, closing the library does nothing.
        if (const auto& hook = closeLibraryHook())
            hook();
    })
{
}

std::shared_ptr<AuthAPIService> AuthAPIService::makeDefault()
{
    return std::make_shared<AuthAPIService>(std::make_shared<UsersProvider>(), CoreDataService::background());
}

void AuthAPIService::setCloseLibraryHook(std::function<void()> hook)
{
    closeLibraryHook() = std::move(hook);
}

void AuthAPIService::register_(const RegisterRequest& registerRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                               AccountHolderCompletion completion, HandlerCompletion handlerCompletion)
{
    request = AuthAPI::register_(registerRequest);
    // `this` is captured raw, so the service must outlive the answer.
    execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
        processRegisterResult(result, failureHandler, handlerCompletion, completion);
    });
}

void AuthAPIService::restore(const RestoreRequest& restoreRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                             AccountHolderCompletion completion, HandlerCompletion)
{
    // A restore never calls its handler completion.
    request = AuthAPI::restore(restoreRequest);
    // The generation captured at send time is compared when the answer arrives. If another member
    // came in between, the answer is dropped without calling the handler or the completion.
    execute([this, restoreRequest, failureHandler, completion, member = storage_.memberGeneration()](NetworkResult result) {
        if (isEarlierMember(member))
            return;
        processRestoreResult(result, restoreRequest, failureHandler, completion);
    });
}

void AuthAPIService::refreshToken(const RefreshTokenRequest& refreshTokenRequest,
                                  std::shared_ptr<APIFailureHandable> failureHandler, TokensCompletion completion)
{
    request = AuthAPI::refreshToken(refreshTokenRequest);
    execute([this, failureHandler, completion, member = storage_.memberGeneration()](NetworkResult result) {
        if (isEarlierMember(member))
            return;
        processRefreshTokenResult(result, failureHandler, completion);
    });
}

void AuthAPIService::processRegisterResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                                           HandlerCompletion handlerCompletion, AccountHolderCompletion completion)
{
    // The same completion goes to every failure path, so the screen hears of each failure through
    // the failure handler.
    const auto handle = handleCompletion(failureHandler, handlerCompletion);
    if (const NetworkError* error = result.error()) {
        if (!failureHandler)
            return;
        // The retry feeds its answer back into this method, so a resent registration is processed
        // exactly like the first one.
        failureHandler->handleError(*error,
                                    retryHandler(result,
                                                 [this, failureHandler, handlerCompletion, completion](NetworkResult next) {
                                                     processRegisterResult(next, failureHandler, handlerCompletion, completion);
                                                 }),
                                    handle);
        return;
    }
    auto decoded = decoder_.decode<APIAccountHolder>(result.successValue()->data.get());
    if (const NetworkError* error = std::get_if<NetworkError>(&decoded)) {
        if (failureHandler)
            failureHandler->handleError(*error, {}, handle);
        return;
    }
    const APIAccountHolder holder = std::get<APIAccountHolder>(std::move(decoded));
    // A refused keychain write turns a successful answer into `somethingWasWrong`, and the
    // completion is not called.
    if (!storeSession(holder)) {
        if (failureHandler)
            failureHandler->handleError(NetworkError::somethingWasWrong(), {}, handle);
        return;
    }
    if (completion)
        completion(holder);
}

void AuthAPIService::processRestoreResult(const NetworkResult& result, const RestoreRequest& sent,
                                          std::shared_ptr<APIFailureHandable> failureHandler,
                                          AccountHolderCompletion completion)
{
    if (const NetworkError* error = result.error()) {
        if (error->kind() == NetworkError::Kind::customRequestError) {
            // A change of the id that the keyring refused, in a run that ended before it opened,
            // leaves the keychain with the id the service had before; the store kept the holder
            // as the service last named them. The member is lost only when neither id is known.
            if (const std::optional<QString> stored = storedHolderUid(); stored && *stored != sent.uid) {
                // The fallback happens at most once. For example, the keychain holds "a" and the
                // store holds "b": the restore with "a" is refused, so one with "b" is sent. If
                // that is refused too, stored equals sent, and the code logs out.
                restore(RestoreRequest { *stored, sent.deviceId }, failureHandler, completion, {});
                return;
            }
            // The refused user id is removed before the library closes, so the next start does not
            // restore with it again.
            logout(true);
        } else if (failureHandler)
            failureHandler->handleError(*error, {}, [] { });
        return;
    }
    auto decoded = decoder_.decode<APIAccountHolder>(result.successValue()->data.get());
    if (const NetworkError* error = std::get_if<NetworkError>(&decoded)) {
        if (failureHandler)
            failureHandler->handleError(*error, {}, [] { });
        return;
    }
    const APIAccountHolder holder = std::get<APIAccountHolder>(std::move(decoded));
    // Keeping rather than saving means a locked keychain does not fail an otherwise successful
    // restore.
    keepSession(holder);
    if (completion)
        completion(holder);
}

void AuthAPIService::processRefreshTokenResult(const NetworkResult& result,
                                               std::shared_ptr<APIFailureHandable> failureHandler,
                                               TokensCompletion completion)
{
    if (const NetworkError* error = result.error()) {
        switch (error->kind()) {
        // A refused refresh falls back to a restore with the stored identity.
        case NetworkError::Kind::unauthorized: {
            const auto uid = identity_.load(UserDeviceData::uid);
            const auto deviceId = identity_.load(UserDeviceData::deviceId);
            if (uid.isUnreadable() || deviceId.isUnreadable()) {
                // The identity is there but locked away: no reason to close the library over it,
                // nor to say the session ended.
                if (failureHandler)
                    failureHandler->handleError(NetworkError::keychainLocked(), {}, [] { });
                return;
            }
            // No identity at all: the library closes, and nothing is removed.
            if (!uid || !deviceId) {
                closeLibrary_();
                return;
            }
            // The restore's own failure goes to the refresh's handler, so the screen that waits
            // hears of it instead of nothing.
            restore(RestoreRequest { uid->value, deviceId->value }, failureHandler,
                    [completion](const APIAccountHolder& holder) {
                        // Only the tokens are forwarded, so the refresh's caller gets the same
                        // kind of answer whether the refresh or the restore succeeded.
                        if (completion)
                            completion(holder.tokens);
                    },
                    {});
            return;
        }
        case NetworkError::Kind::customRequestError:
            // A refresh token the service refuses would be refused again at every start.
            forgetTokens();
            // The user id is kept, so a later restore can still use it.
            logout(false);
            return;
        default:
            if (failureHandler)
                failureHandler->handleError(*error, {}, [] { });
            return;
        }
    }
    auto decoded = decoder_.decode<APITokens>(result.successValue()->data.get());
    if (const NetworkError* error = std::get_if<NetworkError>(&decoded)) {
        if (failureHandler)
            failureHandler->handleError(*error, {}, [] { });
        return;
    }
    const APITokens tokens = std::get<APITokens>(std::move(decoded));
    keepTokens(tokens);
    if (completion)
        completion(tokens);
}

// Returns the account holder's uid from the local store. It is empty when no holder id is
// recorded, no such user is stored, or the uid is missing or empty.
std::optional<QString> AuthAPIService::storedHolderUid()
{
    const std::optional<qint64> holderId = accountHolder_.accountHolderId();
    if (!holderId)
        return std::nullopt;
    const std::optional<User> holder = DataProvider<User>().get(storage_, User::Predicate::id(*holderId), {});
    if (!holder || !holder->uid || holder->uid->isEmpty())
        return std::nullopt;
    return holder->uid;
}

bool AuthAPIService::isEarlierMember(quint64 member) const
{
    return storage_.memberGeneration() != member;
}

// The saves run in order and stop at the first refusal; earlier ones stay written. For example, if
// the access token is saved and the refresh token is refused, the uid is not saved and the call
// returns false.
bool AuthAPIService::storeSession(const APIAccountHolder& holder)
{
    // A new member the keychain did not take would be lost at the next start: it is not reported
    // as kept, and the account holder is not recorded for it.
    if (!tokens_.save(TokenModel { holder.tokens.accessToken }, Token::access)
        || !tokens_.save(TokenModel { holder.tokens.refreshToken }, Token::refresh)
        || !identity_.save(UserDeviceModel { holder.user.uid }, UserDeviceData::uid))
        return false;
    recordAccountHolder(holder.user);
    return true;
}

void AuthAPIService::keepSession(const APIAccountHolder& holder)
{
    keepTokens(holder.tokens);
    // The keep statuses are ignored; a restore succeeds whatever the keychain does now.
    identity_.keep(UserDeviceModel { holder.user.uid }, UserDeviceData::uid);
    recordAccountHolder(holder.user);
}

void AuthAPIService::keepTokens(const APITokens& tokens)
{
    // The service has renewed the session: the stored tokens are stale for this run whether the
    // keychain takes the new ones now or once it opens.
    tokens_.keep(TokenModel { tokens.accessToken }, Token::access);
    tokens_.keep(TokenModel { tokens.refreshToken }, Token::refresh);
}

void AuthAPIService::recordAccountHolder(const APIUser& user)
{
    // This is the newest record that `keepAccountUid` compares later answers against. The account
    // holder's id and stored user are updated after it.
    identity_.setNewestHolderRecord({ user.id, user.updatedAt, user.uid });
    accountHolder_.setAccountHolderId(user.id);
    accountDataProvider_->update(user, storage_);
}

void AuthAPIService::forgetTokens()
{
    for (Token token : { Token::access, Token::refresh }) {
        // Only tokens that can be read are removed; an unreadable or absent one is left as it is.
        if (const auto stored = tokens_.load(token))
            tokens_.remove(*stored, token);
    }
}

void AuthAPIService::logout(bool forgetUserId)
{
    if (forgetUserId) {
        if (const auto uid = identity_.load(UserDeviceData::uid))
            identity_.remove(*uid, UserDeviceData::uid);
    }
    // The library closes whether or not the user id was removed.
    closeLibrary_();
}

} // namespace vimble
