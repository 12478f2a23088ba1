#pragma once

#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Core/DataProvider.h"
#include "Persistance/Core/User.h"
#include "Persistance/Models/APIUser.h"

namespace vimble {

/// Writes users into the store. Writes are queued; a failed one is rolled back silently.
class UsersProvider final : public DataProvider<User>, public APIDataUpdatable<APIUser> {
public:
    using Entity = User;
    using APIEntity = APIUser;

    void update(const APIUser& with, CoreDataService& storage) const override;
    /// One hop to the store and one transaction for the whole list; a failure rolls it all back.
    void updateAll(const QList<APIUser>& list, CoreDataService& storage) const override;
};

} // namespace vimble
