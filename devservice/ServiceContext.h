#pragma once

#include "devservice/AccountStore.h"
#include "devservice/ChatStore.h"
#include "devservice/Database.h"
#include "devservice/FaultPlan.h"
#include "devservice/WireRecords.h"

#include <functional>
#include <mutex>

namespace vimble::devservice {

/// The most items one page of any list holds.
inline constexpr qint64 kMaximumPageSize = 100;

/// What every route works with. One request at a time holds `mutex`, so the stores see a
/// consistent database and the clock moves only between requests.
struct ServiceContext {
    ServiceContext(const QString& databasePath, std::function<qint64()> clock, qint64 tokenLifetimeMs);

    Database db;
    AccountStore accounts;
    ChatStore chats;
    WireRecords wire;
    std::function<qint64()> clock;
    qint64 tokenLifetimeMs;
    std::mutex mutex;
    /// Faults for tests; they apply before the lock is taken.
    FaultPlan faults;
};

} // namespace vimble::devservice
