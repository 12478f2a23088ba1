#include "API/UsersAPIService.h"

#include "Network/UserDeviceStorage.h"
#include "Persistance/Core/AppCache.h"

namespace vimble {

UsersAPIService::UsersAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider,
                                 CoreDataService& storage)
    : UsersAPIService(std::move(accountDataProvider), storage, Environment())
{
}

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
    request = UsersAPI::updateProfile(updateProfileRequest);
    send(std::move(failureHandler), std::move(handlerCompletion), [this, completion](const APIUser& user) {
        rememberUidIfAccountHolder(user);
        if (completion)
            completion(user);
    });
}

void UsersAPIService::getCurrentUserProfile(std::shared_ptr<APIFailureHandable> failureHandler,
                                            UserCompletion completion, HandlerCompletion handlerCompletion)
{
    request = UsersAPI::getCurrentUserProfile();
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void UsersAPIService::getProfileById(const GetProfileByIdRequest& getProfileByIdRequest,
                                     std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                                     HandlerCompletion handlerCompletion)
{
    request = UsersAPI::getProfileById(getProfileByIdRequest);
    send(std::move(failureHandler), std::move(handlerCompletion), std::move(completion));
}

void UsersAPIService::getUsers(const UpdateProfileRequest& getUsersRequest,
                               std::shared_ptr<APIFailureHandable> failureHandler, UsersCompletion completion,
                               HandlerCompletion handlerCompletion)
{
    request = UsersAPI::getUsers(getUsersRequest);
    execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
        processGetUsersResult(result, failureHandler, handlerCompletion, completion);
    });
}

void UsersAPIService::send(std::shared_ptr<APIFailureHandable> failureHandler, HandlerCompletion handlerCompletion,
                           UserCompletion completion)
{
    execute([this, failureHandler, handlerCompletion, completion](NetworkResult result) {
        processUserResult(result, failureHandler, handlerCompletion, completion);
    });
}

void UsersAPIService::processUserResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                                        HandlerCompletion handlerCompletion, UserCompletion completion)
{
    processRequest<APIUser>(result, decoder_, std::move(failureHandler), std::move(handlerCompletion),
                            [this, completion](const APIUser& user) {
                                accountDataProvider_->update(user, storage_);
                                if (completion)
                                    completion(user);
                            });
}

void UsersAPIService::processGetUsersResult(const NetworkResult& result,
                                            std::shared_ptr<APIFailureHandable> failureHandler,
                                            HandlerCompletion handlerCompletion, UsersCompletion completion)
{
    processRequest<APIUsers>(result, decoder_, std::move(failureHandler), std::move(handlerCompletion),
                             [this, completion](const APIUsers& list) {
                                 accountDataProvider_->updateAll(list.users, storage_);
                                 if (completion)
                                     completion(list);
                             });
}

void UsersAPIService::rememberUidIfAccountHolder(const APIUser& user)
{
    // The nickname is also the identity a lost session is restored with; a stale one would be
    // refused and the account lost.
    if (accountHolder_.accountHolderId() == user.id)
        identity_.save(UserDeviceModel { user.uid }, UserDeviceData::uid);
}

} // namespace vimble
