#pragma once

#include <QList>

#include <optional>

namespace vimble {

template <class Entity>
struct SortDescriptor {
    typename Entity::SortKey key;
    bool ascending = true;

    bool operator==(const SortDescriptor&) const = default;
};

/// A query of one entity of the store: one of the entity's closed set of predicates, its sort
/// order (ties broken by id) and an optional limit, where 0 or less means none.
template <class Entity>
struct FetchRequest {
    typename Entity::Predicate predicate {};
    QList<SortDescriptor<Entity>> sortDescriptors;
    std::optional<qint64> fetchLimit;

    bool operator==(const FetchRequest&) const = default;
};

} // namespace vimble
