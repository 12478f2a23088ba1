/*
 * Sends the user profile calls and, on a decoded answer, writes the users to storage through the
 * account data provider and keeps the account uid, before the caller's completion runs. Every call
 * first assigns its target to the request member and then reaches execute, so one service holds
 * one request at a time. Single-user calls go through send and processUserResult; getUsers goes
 * through processGetUsersResult. Dependencies not set in Environment fall back to the shared
 * network manager, device storage and app cache.
 */
#include "API/UsersAPIService.h"

#include "Network/AccountUid.h"
#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"

namespace vimble {

// Delegates with a default Environment; each member it leaves unset is replaced by a shared
// instance in the constructor below.
UsersAPIService::UsersAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider,
                                 CoreDataService& storage)
    : UsersAPIService(std::move(accountDataProvider), storage, Environment())
{
}

// Each Environment member is tested and dereferenced when set, and otherwise replaced by the
// matching shared instance.
UsersAPIService::UsersAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider,
                                 CoreDataService& storage, Environment environment)
    : RetriableAPIService<UsersAPI>(environment.networkManager ? *environment.networkManager : NetworkManager::shared())
    , accountDataProvider_(std::move(accountDataProvider))
    , storage_(storage)
    , identity_(environment.identity ? *environment.identity : UserDeviceStorage::shared())
    , accountHolder_(environment.accountHolder ? *environment.accountHolder : AppCache::shared())
{
}

void UsersAPIService::updateProfile(const UpdateProfileRequest& updateProfileRequest,
                                    std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                                    HandlerCompletion handlerCompletion)
{
    // Sets the target before send reaches execute; changesUid is true only here, the call whose
    // body carries a new uid.
    request = UsersAPI::updateProfile(updateProfileRequest);
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion), true);
}

void UsersAPIService::getCurrentUserProfile(std::shared_ptr<APIFailureHandable> failureHandler,
                                            UserCompletion completion, HandlerCompletion handlerCompletion)
{
    request = UsersAPI::getCurrentUserProfile();
    // A read, so changesUid is false and a keychain failure cannot block the completion.
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion), false);
}

void UsersAPIService::getProfileById(const GetProfileByIdRequest& getProfileByIdRequest,
                                     std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                                     HandlerCompletion handlerCompletion)
{
    request = UsersAPI::getProfileById(getProfileByIdRequest);
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion), false);
}

void UsersAPIService::getUsers(const UpdateProfileRequest& getUsersRequest,
                               std::shared_ptr<APIFailureHandable> failureHandler, UsersCompletion completion,
                               HandlerCompletion handlerCompletion)
{
    request = UsersAPI::getUsers(getUsersRequest);
    // Captures this and copies of the callbacks, so the service must still exist when the result
    // arrives.
    execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
        processGetUsersResult(result, failureHandler, handlerCompletion, completion);
    });
}

// Shared by the three single-user calls; it bundles the callbacks and changesUid into the execute
// callback.
void UsersAPIService::send(std::shared_ptr<APIFailureHandable> failureHandler, HandlerCompletion handlerCompletion,
                           UserCompletion completion, bool changesUid)
{
    execute([this, failureHandler, handlerCompletion, completion, changesUid](NetworkResult result) {
        processUserResult(result, failureHandler, handlerCompletion, completion, changesUid);
    });
}

void UsersAPIService::processUserResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                                        HandlerCompletion handlerCompletion, UserCompletion completion,
                                        bool changesUid)
{
    // Built before handlerCompletion is moved into processRequest below, so handle is made from
    // the caller's handler completion while it is still intact.
    const auto handle = handleCompletion(failureHandler, handlerCompletion);
    processRequest<APIUser>(
        result, decoder_, failureHandler, std::move(handlerCompletion),
        [this, failureHandler, handle, completion, changesUid](const APIUser& user) {
            // Storage is written first, so it holds the user even if the keychain step below
            // fails.
            accountDataProvider_->update(user, storage_);
            // A change the service made but the keychain did not take would leave a stale id for
            // a restore after this run, which the service refuses: this run goes on with the new
            // id, and the person hears that the keyring must take it.
            const qint32 status = keepAccountUid({ user }, identity_, accountHolder_, changesUid);
            // When changesUid is false the status is ignored and the completion still runs.
            if (status != KeychainStatus::success && changesUid) {
                // An interactionNotAllowed status is reported as keychainLocked, and any other
                // failure as somethingWasWrong, with handle as the handler's third argument.
                if (failureHandler)
                    failureHandler->handleError(status == KeychainStatus::interactionNotAllowed
                                                    ? NetworkError::keychainLocked()
                                                    : NetworkError::somethingWasWrong(),
                                                {}, handle);
                // Returns without running the completion, so the caller hears only the error.
                return;
            }
            if (completion)
                completion(user);
        });
}

void UsersAPIService::processGetUsersResult(const NetworkResult& result,
                                            std::shared_ptr<APIFailureHandable> failureHandler,
                                            HandlerCompletion handlerCompletion, UsersCompletion completion)
{
    // Unlike processUserResult, no handle is built; the handler completion goes only to
    // processRequest.
    processRequest<APIUsers>(result, decoder_, std::move(failureHandler), std::move(handlerCompletion),
                             [this, completion](const APIUsers& list) {
                                 // Writes every listed user, then keeps the account uid from the
                                 // list; keepAccountUid is called without changesUid and its
                                 // status is not checked, so the completion always follows.
                                 accountDataProvider_->updateAll(list.users, storage_);
                                 keepAccountUid(list.users, identity_, accountHolder_);
                                 if (completion)
                                     completion(list);
                             });
}


} // namespace vimble
