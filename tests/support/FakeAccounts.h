#pragma once

#include "Persistance/Core/APIDataUpdatable.h"
#include "Persistance/Core/AccountHolderStorage.h"
#include "Persistance/Models/APIUser.h"

#include <optional>
#include <vector>

namespace vimble::test {

/// Remembers the account holder's id in memory.
class FakeAccountHolder final : public AccountHolderStorage {
public:
    std::optional<qint64> accountHolderId() const override { return id; }
    void setAccountHolderId(std::optional<qint64> value) override { id = value; }
    std::optional<qint64> id;
};

/// Records the users written to the store, in order.
class RecordingUsers final : public APIDataUpdatable<APIUser> {
public:
    void update(const APIUser& with, CoreDataService&) const override { users.push_back(with); }
    mutable std::vector<APIUser> users;
};

} // namespace vimble::test
