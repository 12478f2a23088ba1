#pragma once

#include <QString>

namespace vimble {

/// A failed store operation. The description comes from the database and never carries bound values.
struct StoreError {
    QString description;

    bool operator==(const StoreError&) const = default;
};

} // namespace vimble
