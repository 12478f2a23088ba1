/*
 * Creates every table the service uses in one batch. Each statement is guarded by IF NOT EXISTS,
 * so reopening a database keeps its rows.
 */
#include "devservice/Schema.h"

#include "devservice/Database.h"

namespace vimble::devservice {

// Times are milliseconds since 1970 (UTC). `changedAt` moves with every change a viewer can see
// (counts included) and drives the update queries; `updatedAt` is the edit time sent on the wire.
// Messages and replies share one table, and so one id sequence: reports and likes name them by
// id alone.
void createSchema(Database& db)
{
    // An item with parentId 0 is a message, and any other parentId is the id of its message; the
    // reply routes rely on this. itemsByThread serves one thread in id order. members and
    // itemMarks hold one row per user and topic or item, carrying flags rather than separate rows.
    // A topic report stores a null itemId, and attachments hold the JSON text built by the report
    // routes. uid is unique without regard to case, so anna and Anna collide. AUTOINCREMENT keeps
    // the ids of removed rows from being handed out again.
    db.execute(R"(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL UNIQUE COLLATE NOCASE,
    deviceId TEXT,
    platform TEXT,
    firstName TEXT,
    lastName TEXT,
    displayName TEXT,
    email TEXT,
    phone TEXT,
    secondPhone TEXT,
    age INTEGER,
    gender INTEGER,
    avatarId INTEGER,
    role INTEGER NOT NULL DEFAULT 0,
    createdAt INTEGER NOT NULL,
    updatedAt INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS accessTokens (
    hash TEXT PRIMARY KEY,
    userId INTEGER NOT NULL REFERENCES users(id),
    expiresAt INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS refreshTokens (
    hash TEXT PRIMARY KEY,
    userId INTEGER NOT NULL REFERENCES users(id)
);
CREATE TABLE IF NOT EXISTS files (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    ownerId INTEGER NOT NULL REFERENCES users(id),
    mimeType TEXT NOT NULL,
    data BLOB NOT NULL,
    createdAt INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS chats (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    authorId INTEGER NOT NULL REFERENCES users(id),
    title TEXT NOT NULL,
    description TEXT,
    avatarId INTEGER,
    deleted INTEGER NOT NULL DEFAULT 0,
    createdAt INTEGER NOT NULL,
    updatedAt INTEGER NOT NULL,
    contentUpdatedAt INTEGER,
    changedAt INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS members (
    chatId INTEGER NOT NULL REFERENCES chats(id),
    userId INTEGER NOT NULL REFERENCES users(id),
    joined INTEGER NOT NULL DEFAULT 0,
    muted INTEGER NOT NULL DEFAULT 0,
    reported INTEGER NOT NULL DEFAULT 0,
    changedAt INTEGER NOT NULL,
    PRIMARY KEY (chatId, userId)
);
CREATE TABLE IF NOT EXISTS items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    chatId INTEGER NOT NULL REFERENCES chats(id),
    parentId INTEGER NOT NULL DEFAULT 0,
    authorId INTEGER NOT NULL REFERENCES users(id),
    type TEXT NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    content TEXT NOT NULL,
    mimeType TEXT NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    prevId INTEGER NOT NULL,
    createdAt INTEGER NOT NULL,
    updatedAt INTEGER NOT NULL,
    changedAt INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS itemsByThread ON items (chatId, parentId, id);
CREATE TABLE IF NOT EXISTS itemMarks (
    itemId INTEGER NOT NULL REFERENCES items(id),
    userId INTEGER NOT NULL REFERENCES users(id),
    liked INTEGER NOT NULL DEFAULT 0,
    reported INTEGER NOT NULL DEFAULT 0,
    changedAt INTEGER NOT NULL,
    PRIMARY KEY (itemId, userId)
);
CREATE TABLE IF NOT EXISTS reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    reporterId INTEGER NOT NULL REFERENCES users(id),
    chatId INTEGER NOT NULL REFERENCES chats(id),
    itemId INTEGER,
    content TEXT NOT NULL,
    attachments TEXT NOT NULL,
    createdAt INTEGER NOT NULL
);
)");
}

} // namespace vimble::devservice
