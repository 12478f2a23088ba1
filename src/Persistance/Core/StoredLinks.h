#pragma once

#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"

#include <QHash>

#include <optional>

namespace vimble {

/// Whether rows of one entity are stored, for linking to them, each id looked up once within
/// one block of writes.
class StoredLinks {
public:
    StoredLinks(StoreContext& context, QString entity)
        : context_(context)
        , entity_(std::move(entity))
    {
    }

    /// Whether a row with `id` is stored, or why that is not known.
    StoreResult<bool> lookup(qint64 id)
    {
        if (const auto known = found_.constFind(id); known != found_.cend())
            return *known;
        auto found = context_.exists(entity_, id);
        if (found)
            found_.insert(id, found.value());
        return found;
    }

    /// `id` when stored, to link to it; none otherwise. A failed lookup is printed and links nothing.
    std::optional<qint64> find(qint64 id)
    {
        auto found = lookup(id);
        if (!found) {
            SqlStore::printFailure(found.error());
            return std::nullopt;
        }
        return found.value() ? std::optional(id) : std::nullopt;
    }

private:
    StoreContext& context_;
    const QString entity_;
    QHash<qint64, bool> found_;
};

} // namespace vimble
