/*
 * Declares the interface for the four user profile calls. Each call has one four-argument pure
 * virtual form and two forwarding forms: one without a handler completion, and one without a
 * failure handler either. The forwarding forms pass an empty HandlerCompletion, and nullptr where
 * the handler is omitted, then dispatch virtually. Single-user calls share UserCompletion; only
 * getUsers answers with APIUsers.
 */
#pragma once

#include "API/GetProfileByIdRequest.h"
#include "API/UpdateProfileRequest.h"
#include "Persistance/Models/APIUser.h"
#include "Persistance/Models/APIUsers.h"

#include <functional>
#include <memory>

namespace vimble {

// Only declared; it is used solely through std::shared_ptr here.
class APIFailureHandable;

/// The user profile calls as screens make them. Completions run only on success, after the
/// users are written to the store; failures go to the failure handler, if any.
class UsersAPIProvider {
public:
    using HandlerCompletion = std::function<void(std::shared_ptr<APIFailureHandable>)>;
    using UserCompletion = std::function<void(const APIUser&)>;
    using UsersCompletion = std::function<void(const APIUsers&)>;

    // Virtual so an implementation can be destroyed through this interface.
    virtual ~UsersAPIProvider() = default;

    // updateProfile and getUsers both take an UpdateProfileRequest; the call chosen, not the
    // request, decides whether it is an update or a search.
    virtual void updateProfile(const UpdateProfileRequest& updateProfileRequest,
                               std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                               HandlerCompletion handlerCompletion)
        = 0;
    // Takes no request, since the caller does not name the current user.
    virtual void getCurrentUserProfile(std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                                       HandlerCompletion handlerCompletion)
        = 0;
    virtual void getProfileById(const GetProfileByIdRequest& getProfileByIdRequest,
                                std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion,
                                HandlerCompletion handlerCompletion)
        = 0;
    virtual void getUsers(const UpdateProfileRequest& getUsersRequest,
                          std::shared_ptr<APIFailureHandable> failureHandler, UsersCompletion completion,
                          HandlerCompletion handlerCompletion)
        = 0;

    void updateProfile(const UpdateProfileRequest& updateProfileRequest,
                       std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion)
    {
        updateProfile(updateProfileRequest, std::move(failureHandler), std::move(completion), {});
    }
    void updateProfile(const UpdateProfileRequest& updateProfileRequest, UserCompletion completion)
    {
        // Passes nullptr as the handler, so the implementation must accept a null handler;
        // UsersAPIService checks it before use.
        updateProfile(updateProfileRequest, nullptr, std::move(completion), {});
    }
    void getCurrentUserProfile(std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion)
    {
        getCurrentUserProfile(std::move(failureHandler), std::move(completion), {});
    }
    // Same shape for the current user, with neither request nor failure handler.
    void getCurrentUserProfile(UserCompletion completion) { getCurrentUserProfile(nullptr, std::move(completion), {}); }
    void getProfileById(const GetProfileByIdRequest& getProfileByIdRequest,
                        std::shared_ptr<APIFailureHandable> failureHandler, UserCompletion completion)
    {
        getProfileById(getProfileByIdRequest, std::move(failureHandler), std::move(completion), {});
    }
    void getProfileById(const GetProfileByIdRequest& getProfileByIdRequest, UserCompletion completion)
    {
        getProfileById(getProfileByIdRequest, nullptr, std::move(completion), {});
    }
    void getUsers(const UpdateProfileRequest& getUsersRequest, std::shared_ptr<APIFailureHandable> failureHandler,
                  UsersCompletion completion)
    {
        getUsers(getUsersRequest, std::move(failureHandler), std::move(completion), {});
    }
    void getUsers(const UpdateProfileRequest& getUsersRequest, UsersCompletion completion)
    {
        // The search form without a handler, which passes nullptr and an empty handler completion.
        getUsers(getUsersRequest, nullptr, std::move(completion), {});
    }
};

} // namespace vimble
