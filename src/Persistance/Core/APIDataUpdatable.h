#pragma once

#include <QList>

namespace vimble {

class CoreDataService;

/// Writes wire records into the store, inserting or updating by id.
template <class APIEntityType>
class APIDataUpdatable {
public:
    using APIEntity = APIEntityType;
    using PersistentStorage = CoreDataService;

    virtual ~APIDataUpdatable() = default;
    virtual void update(const APIEntity& with, CoreDataService& storage) const = 0;
    /// Writes `list` in order, as many `update` calls would; a provider writes them in one go.
    virtual void updateAll(const QList<APIEntity>& list, CoreDataService& storage) const
    {
        for (const APIEntity& entity : list)
            update(entity, storage);
    }
};

} // namespace vimble
