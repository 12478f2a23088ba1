#pragma once

namespace vimble {

class CoreDataService;

/// Writes one wire record into the store, inserting or updating by id.
template <class APIEntityType>
class APIDataUpdatable {
public:
    using APIEntity = APIEntityType;
    using PersistentStorage = CoreDataService;

    virtual ~APIDataUpdatable() = default;
    virtual void update(const APIEntity& with, CoreDataService& storage) const = 0;
};

} // namespace vimble
