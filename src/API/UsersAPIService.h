#pragma once

#include "API/UsersAPI.h"
#include "API/UsersAPIProvider.h"
#include "Network/NetworkDecoder.h"
#include "Network/RetriableAPIService.h"
#include "Persistance/Core/APIDataUpdatable.h"

#include <memory>

namespace vimble {

class AccountHolderStorage;
class CoreDataService;
class UserDeviceStoring;

/// Sends the user profile calls and writes every user it receives into the store before the
/// caller hears of it. Main thread only.
class UsersAPIService final : public UsersAPIProvider, public RetriableAPIService<UsersAPI> {
public:
    /// What the service works with; the shared instances where left empty.
    struct Environment {
        NetworkManager* networkManager = nullptr;
        UserDeviceStoring* identity = nullptr;
        AccountHolderStorage* accountHolder = nullptr;
    };

    UsersAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider, CoreDataService& storage);
    UsersAPIService(std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider, CoreDataService& storage,
                    Environment environment);

    using HandlerCompletion = UsersAPIProvider::HandlerCompletion;

    using UsersAPIProvider::getCurrentUserProfile;
    using UsersAPIProvider::getProfileById;
    using UsersAPIProvider::getUsers;
    using UsersAPIProvider::updateProfile;

    /// A nickname change of the account holder also becomes the identity the session is
    /// restored with.
    void updateProfile(const UpdateProfileRequest& updateProfileRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                       HandlerCompletion handlerCompletion) override;
    void getCurrentUserProfile(std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                               HandlerCompletion handlerCompletion) override;
    void getProfileById(const GetProfileByIdRequest& getProfileByIdRequest,
                        std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                        HandlerCompletion handlerCompletion) override;
    void getUsers(const UpdateProfileRequest& getUsersRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                  UsersCompletion completion, HandlerCompletion handlerCompletion) override;

private:
    /// `changesUid`: the call changes the account holder's id, so a keychain that refuses the new
    /// one fails it.
    void send(std::shared_ptr<APIFailureHandable> failureHandler, HandlerCompletion handlerCompletion,
              UserCompletion completion, bool changesUid);
    void processUserResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                           HandlerCompletion handlerCompletion, UserCompletion completion, bool changesUid);
    void processGetUsersResult(const NetworkResult& result, std::shared_ptr<APIFailureHandable> failureHandler,
                               HandlerCompletion handlerCompletion, UsersCompletion completion);

    std::shared_ptr<const APIDataUpdatable<APIUser>> accountDataProvider_;
    CoreDataService& storage_;
    NetworkDecoder decoder_;
    UserDeviceStoring& identity_;
    AccountHolderStorage& accountHolder_;
};

} // namespace vimble
