/*
 * Opens the database, builds the stores on it, then creates any missing tables before the context
 * is used.
 */
#include "devservice/ServiceContext.h"

#include "devservice/Schema.h"

namespace vimble::devservice {

ServiceContext::ServiceContext(const QString& databasePath, std::function<qint64()> clock, qint64 tokenLifetimeMs)
    : db(databasePath)
    , accounts(db)
    , chats(db)
    , clock(std::move(clock))
    , tokenLifetimeMs(tokenLifetimeMs)
{
    createSchema(db);
}

} // namespace vimble::devservice
