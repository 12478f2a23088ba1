#pragma once

#include "Platform/Store/SqlStore.h"
#include "Platform/Store/StoreContext.h"

#include <optional>

namespace vimble {

/// `id` when a row of `entity` with that id is stored, to link to it; none otherwise. A failed
/// lookup is printed and links nothing.
inline std::optional<qint64> storedLink(StoreContext& context, const QString& entity, qint64 id)
{
    auto found = context.exists(entity, id);
    if (!found) {
        SqlStore::printFailure(found.error());
        return std::nullopt;
    }
    return found.value() ? std::optional(id) : std::nullopt;
}

} // namespace vimble
