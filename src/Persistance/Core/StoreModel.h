#pragma once

#include "Persistance/Core/FetchRequest.h"
#include "Persistance/Core/Message.h"
#include "Persistance/Core/Reply.h"
#include "Persistance/Core/Topic.h"
#include "Persistance/Core/User.h"
#include "Platform/Store/StoreFetch.h"
#include "Platform/Store/StoreRow.h"
#include "Platform/Store/StoreSchema.h"

#include <vector>

namespace vimble {

/// The model "VimbleDatabase": its four entities, and how their predicates, sort keys and rows
/// map onto the store's fixed columns.
struct StoreModel {
    StoreModel() = delete;

    static const QString& name();
    static StoreSchema schema();
};

/// What the store needs to know of an entity type; specialised for the four entities.
template <class Entity>
struct EntityTraits;

#define VIMBLE_ENTITY_TRAITS(Entity)                                                          \
    template <>                                                                               \
    struct EntityTraits<Entity> {                                                             \
        static const QString& entityName();                                                   \
        static std::vector<StoreCondition> conditions(const Entity::Predicate& predicate);    \
        static QString column(Entity::SortKey key);                                           \
        static Entity fromRow(const StoreRow& row);                                           \
    };

VIMBLE_ENTITY_TRAITS(Topic)
VIMBLE_ENTITY_TRAITS(Message)
VIMBLE_ENTITY_TRAITS(Reply)
VIMBLE_ENTITY_TRAITS(User)

#undef VIMBLE_ENTITY_TRAITS

/// The store's form of a fetch request.
template <class Entity>
StoreFetch storeFetch(const FetchRequest<Entity>& request, std::optional<qint64> offset = std::nullopt)
{
    StoreFetch fetch;
    fetch.entity = EntityTraits<Entity>::entityName();
    fetch.conditions = EntityTraits<Entity>::conditions(request.predicate);
    for (const auto& descriptor : request.sortDescriptors)
        fetch.sortKeys.push_back(StoreSortKey { EntityTraits<Entity>::column(descriptor.key), descriptor.ascending });
    fetch.limit = request.fetchLimit.value_or(0);
    fetch.offset = offset.value_or(0);
    return fetch;
}

} // namespace vimble
