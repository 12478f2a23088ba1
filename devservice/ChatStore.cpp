/*
 * Reads and writes topics, thread items, per-user marks, memberships and reports. Two shared
 * SELECT prefixes join each row's author and the viewer's own membership or mark row, with the
 * viewer bound as ?1. readChat and readItem decode those rows by column position. Writers stamp
 * changedAt on each row they touch and on the containing item or topic, so the change queries can
 * find what moved since a sync point.
 */
#include "devservice/ChatStore.h"

#include "devservice/Database.h"

#include <algorithm>
#include <limits>

namespace vimble::devservice {

namespace {

// The LEFT JOIN keeps topics the viewer never touched, reading joined, muted and reported as 0.
// messagesCount counts only undeleted top-level items, and the author name falls back to uid when
// displayName is NULL. Callers append a WHERE clause whose own values start at ?2.
constexpr const char* kChatSelect =
    "SELECT c.id, c.authorId, c.title, c.description, c.avatarId, c.deleted, c.createdAt, c.updatedAt, "
    "c.contentUpdatedAt, COALESCE(m.joined, 0), COALESCE(m.muted, 0), COALESCE(m.reported, 0), "
    "(SELECT COUNT(*) FROM items i WHERE i.chatId = c.id AND i.parentId = 0 AND i.deleted = 0), "
    "COALESCE(u.displayName, u.uid) "
    "FROM chats c JOIN users u ON u.id = c.authorId "
    "LEFT JOIN members m ON m.chatId = c.id AND m.userId = ?1 ";

// ?1 is always the viewer, ?2 the topic and ?3 the parent; conditions number their own values from ?4.
constexpr const char* kItemSelect =
    "SELECT i.id, i.chatId, i.parentId, i.authorId, i.type, i.version, i.content, i.mimeType, i.deleted, i.prevId, "
    "(SELECT COUNT(*) FROM itemMarks l WHERE l.itemId = i.id AND l.liked = 1) AS likesCount, "
    "(SELECT COUNT(*) FROM items r WHERE r.chatId = i.chatId AND r.parentId = i.id AND r.deleted = 0) "
    "AS repliesCount, "
    "COALESCE(m.liked, 0), COALESCE(m.reported, 0), i.createdAt, i.updatedAt, "
    "COALESCE(u.displayName, u.uid), u.avatarId, u.role "
    "FROM items i JOIN users u ON u.id = i.authorId "
    "LEFT JOIN itemMarks m ON m.itemId = i.id AND m.userId = ?1 ";

// Column indexes follow the kChatSelect list exactly, so adding or reordering a selected column
// means changing these indexes too.
ChatRow readChat(const Statement& row)
{
    ChatRow chat;
    chat.id = row.integer(0);
    chat.authorId = row.integer(1);
    chat.title = row.text(2);
    chat.description = row.optionalText(3);
    chat.avatarId = row.optionalInteger(4);
    chat.deleted = row.integer(5) != 0;
    chat.createdAt = row.integer(6);
    chat.updatedAt = row.integer(7);
    chat.contentUpdatedAt = row.optionalInteger(8);
    chat.joined = row.integer(9) != 0;
    chat.muted = row.integer(10) != 0;
    chat.reported = row.integer(11) != 0;
    chat.messagesCount = row.integer(12);
    chat.authorName = row.text(13);
    return chat;
}

// Indexes follow kItemSelect's list; 10 and 11 are the count subqueries, and 12 and 13 are the
// viewer's mark flags.
ItemRow readItem(const Statement& row)
{
    ItemRow item;
    item.id = row.integer(0);
    item.chatId = row.integer(1);
    item.parentId = row.integer(2);
    item.authorId = row.integer(3);
    item.type = row.text(4);
    item.version = row.integer(5);
    item.content = row.text(6);
    item.mimeType = row.text(7);
    item.deleted = row.integer(8) != 0;
    item.prevId = row.integer(9);
    item.likesCount = row.integer(10);
    item.repliesCount = row.integer(11);
    item.liked = row.integer(12) != 0;
    item.reported = row.integer(13) != 0;
    item.createdAt = row.integer(14);
    item.updatedAt = row.integer(15);
    item.authorName = row.text(16);
    item.authorAvatarId = row.optionalInteger(17);
    item.authorRole = row.integer(18);
    return item;
}

std::vector<ChatRow> readChats(Statement& query)
{
    std::vector<ChatRow> result;
    while (query.next())
        result.push_back(readChat(query));
    return result;
}

// The count orders break ties by creation time, then id, so OFFSET pages stay stable when counts
// are equal.
const char* windowOrder(WindowFilter filter)
{
    switch (filter) {
    case WindowFilter::Likes:
        return " ORDER BY likesCount DESC, i.createdAt, i.id";
    case WindowFilter::Replies:
        return " ORDER BY repliesCount DESC, i.createdAt, i.id";
    case WindowFilter::Own:
        return " ORDER BY i.id";
    }
    return " ORDER BY i.id";
}

// Own matches the viewer's items through ?1; the other filters use the always-true 1 so AND
// clauses can follow it.
const char* windowCondition(WindowFilter filter)
{
    return filter == WindowFilter::Own ? "i.authorId = ?1" : "1";
}

} // namespace

ChatStore::ChatStore(Database& db)
    : db_(db)
{
}

// True once any topic row exists, deleted ones included.
bool ChatStore::hasChats()
{
    return db_.prepare("SELECT 1 FROM chats LIMIT 1").next();
}

std::vector<ChatRow> ChatStore::chatPage(qint64 viewer, bool joinedOnly, qint64 limit, qint64 offset)
{
    // With joinedOnly false, the ?2 test passes every undeleted topic. The newest content time
    // sorts first, falling back to creation time, with higher ids first on ties.
    auto query = db_.prepare((QByteArray(kChatSelect)
                              + "WHERE c.deleted = 0 AND (?2 = 0 OR m.joined = 1) "
                                "ORDER BY COALESCE(c.contentUpdatedAt, c.createdAt) DESC, c.id DESC "
                                "LIMIT ?3 OFFSET ?4")
                                 .constData());
    query.bindAll(viewer, joinedOnly, limit, offset);
    return readChats(query);
}

std::vector<ChatRow> ChatStore::chatsChangedSince(qint64 viewer, bool joinedOnly, qint64 since, qint64 limit)
{
    // Deleted topics are not excluded here. A change to the topic or to the viewer's membership
    // qualifies it, and with joinedOnly a topic the viewer has left still appears through its
    // recent membership change.
    auto query = db_.prepare((QByteArray(kChatSelect)
                              + "WHERE (c.changedAt >= ?2 OR m.changedAt >= ?2) "
                                "AND (?3 = 0 OR m.joined = 1 OR m.changedAt >= ?2) "
                                "ORDER BY COALESCE(c.contentUpdatedAt, c.createdAt) DESC, c.id DESC LIMIT ?4")
                                 .constData());
    // The binding order differs from chatPage: ?2 is since, ?3 is joinedOnly and ?4 is limit,
    // which SQLite treats as unlimited when negative.
    query.bindAll(viewer, since, joinedOnly, limit);
    return readChats(query);
}

std::optional<ChatRow> ChatStore::chat(qint64 viewer, qint64 chatId)
{
    // A missing id and a deleted topic both give nullopt.
    auto query = db_.prepare((QByteArray(kChatSelect) + "WHERE c.id = ?2 AND c.deleted = 0").constData());
    query.bindAll(viewer, chatId);
    if (!query.next())
        return std::nullopt;
    return readChat(query);
}

qint64 ChatStore::createChat(qint64 authorId, const QString& title, const std::optional<QString>& description,
                             std::optional<qint64> avatarId, qint64 now)
{
    // A new topic's content is as new as the topic: lists ordered by content show it first.
    db_.prepare("INSERT INTO chats (authorId, title, description, avatarId, createdAt, updatedAt, changedAt, "
                "contentUpdatedAt) VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5, ?5)")
        .bindAll(authorId, title, description, avatarId, now)
        .run();
    // lastInsertId belongs to the connection, so it must be read right after this INSERT, before
    // any other insert runs on db_.
    return db_.lastInsertId();
}

void ChatStore::updateChat(qint64 chatId, const std::optional<QString>& title,
                           const std::optional<QString>& description, std::optional<qint64> avatarId, qint64 now)
{
    // A nullopt binds NULL, which COALESCE turns back into the current value, so this can change a
    // field but never clear it to NULL.
    db_.prepare("UPDATE chats SET title = COALESCE(?2, title), description = COALESCE(?3, description), "
                "avatarId = COALESCE(?4, avatarId), updatedAt = ?5, changedAt = ?5 WHERE id = ?1")
        .bindAll(chatId, title, description, avatarId, now)
        .run();
}

void ChatStore::setMember(qint64 viewer, qint64 chatId, MemberFlag flag, bool value, qint64 now)
{
    // Each statement upserts only the chosen flag, and on conflict the other two flags keep their
    // values. changedAt moves so that chatsChangedSince reports the membership change to this
    // viewer.
    const char* sql = nullptr;
    switch (flag) {
    case MemberFlag::Joined:
        sql = "INSERT INTO members (chatId, userId, joined, changedAt) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (chatId, userId) DO UPDATE SET joined = excluded.joined, changedAt = excluded.changedAt";
        break;
    case MemberFlag::Muted:
        sql = "INSERT INTO members (chatId, userId, muted, changedAt) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (chatId, userId) DO UPDATE SET muted = excluded.muted, changedAt = excluded.changedAt";
        break;
    case MemberFlag::Reported:
        sql = "INSERT INTO members (chatId, userId, reported, changedAt) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (chatId, userId) DO UPDATE SET reported = excluded.reported, "
              "changedAt = excluded.changedAt";
        break;
    }
    db_.prepare(sql).bindAll(chatId, viewer, value, now).run();
}

qint64 ChatStore::membersCount(qint64 chatId)
{
    auto query = db_.prepare("SELECT COUNT(*) FROM members WHERE chatId = ?1 AND joined = 1");
    query.bindAll(chatId);
    // COUNT(*) always yields exactly one row, so the result of next() need not be checked.
    query.next();
    return query.integer(0);
}

std::vector<ItemRow> ChatStore::items(const QByteArray& condition, qint64 viewer, qint64 chatId, qint64 parentId,
                                      std::initializer_list<qint64> values)
{
    // condition is pasted after the fixed thread filter, so it may also carry ORDER BY and LIMIT
    // clauses.
    auto query = db_.prepare(
        (QByteArray(kItemSelect) + "WHERE i.chatId = ?2 AND i.parentId = ?3 AND " + condition).constData());
    query.bindAll(viewer, chatId, parentId);
    // Pre-increment makes the first extra value bind to ?4, matching the numbering callers use in
    // condition.
    int index = 3;
    for (qint64 value : values)
        query.bind(++index, value);
    std::vector<ItemRow> result;
    while (query.next())
        result.push_back(readItem(query));
    return result;
}

std::vector<ItemRow> ChatStore::page(qint64 viewer, qint64 chatId, qint64 parentId, PageDirection direction,
                                     qint64 pivot, qint64 limit)
{
    // After: the limit smallest ids above the pivot, already oldest first.
    if (direction == PageDirection::After)
        return items("i.id > ?4 ORDER BY i.id LIMIT ?5", viewer, chatId, parentId, {pivot, limit});
    // The query reads newest first so LIMIT keeps the ids nearest the pivot, then the result is
    // reversed: ids 1..10, pivot 8 and limit 3 give 7, 6, 5, returned as 5, 6, 7.
    auto result = items("i.id < ?4 ORDER BY i.id DESC LIMIT ?5", viewer, chatId, parentId, {pivot, limit});
    std::reverse(result.begin(), result.end());
    return result;
}

std::vector<ItemRow> ChatStore::changedBetween(qint64 viewer, qint64 chatId, qint64 parentId, qint64 since,
                                               qint64 firstId, qint64 lastId)
{
    // min and max accept the range ends in either order, so firstId 20 and lastId 12 become
    // BETWEEN 12 AND 20. An item qualifies if it or the viewer's mark on it changed at or after
    // since (?6).
    return items("i.id BETWEEN ?4 AND ?5 AND (i.changedAt >= ?6 OR m.changedAt >= ?6) ORDER BY i.id", viewer,
                 chatId, parentId, {std::min(firstId, lastId), std::max(firstId, lastId), since});
}

std::vector<ItemRow> ChatStore::window(qint64 viewer, qint64 chatId, WindowFilter filter, qint64 limit,
                                       qint64 offset)
{
    // Windows always read top-level messages (parentId 0); limit and offset bind as ?4 and ?5
    // after the filter's ordering.
    return items(QByteArray(windowCondition(filter)) + windowOrder(filter) + " LIMIT ?4 OFFSET ?5", viewer, chatId, 0,
                 {limit, offset});
}

std::vector<ItemRow> ChatStore::windowChangedSince(qint64 viewer, qint64 chatId, WindowFilter filter, qint64 since)
{
    // The change test sits between the filter condition and ORDER BY. No LIMIT is applied, so
    // every changed message of the window comes back.
    return items(QByteArray(windowCondition(filter)) + " AND (i.changedAt >= ?4 OR m.changedAt >= ?4)"
                     + windowOrder(filter),
                 viewer, chatId, 0, {since});
}

std::optional<ItemRow> ChatStore::item(qint64 viewer, qint64 itemId)
{
    // Looks up by id alone, with no thread or deleted filter, so deleted items are returned with
    // their flag set.
    auto query = db_.prepare((QByteArray(kItemSelect) + "WHERE i.id = ?2").constData());
    query.bindAll(viewer, itemId);
    if (!query.next())
        return std::nullopt;
    return readItem(query);
}

qint64 ChatStore::createItem(qint64 authorId, qint64 chatId, qint64 parentId, const QString& type,
                             const QString& content, qint64 now)
{
    // prevId is the newest id already in the same thread, or 0 for the first item; it is read
    // before the insert so it points to the predecessor.
    auto last = db_.prepare("SELECT COALESCE(MAX(id), 0) FROM items WHERE chatId = ?1 AND parentId = ?2");
    last.bindAll(chatId, parentId);
    last.next();
    const qint64 prevId = last.integer(0);
    db_.prepare("INSERT INTO items (chatId, parentId, authorId, type, content, mimeType, prevId, createdAt, "
                "updatedAt, changedAt) VALUES (?1, ?2, ?3, ?4, ?5, 'text/plain', ?6, ?7, ?7, ?7)")
        .bindAll(chatId, parentId, authorId, type, content, prevId, now)
        .run();
    const qint64 id = db_.lastInsertId();
    // Every new item, reply or not, moves the topic's content time, which chatPage sorts by, and
    // the topic's changedAt.
    db_.prepare("UPDATE chats SET contentUpdatedAt = ?2, changedAt = ?2 WHERE id = ?1").bindAll(chatId, now).run();
    // A reply also bumps its parent, whose repliesCount just grew, so syncs of the parent's thread
    // pick it up.
    if (parentId != 0)
        db_.prepare("UPDATE items SET changedAt = ?2 WHERE id = ?1").bindAll(parentId, now).run();
    return id;
}

void ChatStore::editItem(const ItemRow& item, const QString& content, const std::optional<QString>& type,
                         qint64 now)
{
    // type stays as it is when nullopt, and version counts edits. Containers are not touched
    // because no count changes.
    db_.prepare("UPDATE items SET content = ?2, type = COALESCE(?3, type), version = version + 1, updatedAt = ?4, "
                "changedAt = ?4 WHERE id = ?1")
        .bindAll(item.id, content, type, now)
        .run();
}

void ChatStore::deleteItem(const ItemRow& item, qint64 now)
{
    // The row stays so that the `prevId` chain has no holes; its text goes.
    db_.prepare("UPDATE items SET deleted = 1, content = '', updatedAt = ?2, changedAt = ?2 WHERE id = ?1")
        .bindAll(item.id, now)
        .run();
    // Counts exclude deleted items, so the parent's repliesCount or the topic's messagesCount just
    // dropped.
    touchContainers(item, now);
}

void ChatStore::touchContainers(const ItemRow& item, qint64 now)
{
    // A reply changes its parent's repliesCount; a top-level message changes the topic's
    // messagesCount.
    if (item.parentId != 0)
        db_.prepare("UPDATE items SET changedAt = ?2 WHERE id = ?1").bindAll(item.parentId, now).run();
    else
        db_.prepare("UPDATE chats SET changedAt = ?2 WHERE id = ?1").bindAll(item.chatId, now).run();
}

void ChatStore::setLiked(qint64 viewer, const ItemRow& item, bool liked, qint64 now)
{
    // The upsert keeps an existing reported flag, and the mark's changedAt lets this viewer's sync
    // see its own liked state.
    db_.prepare("INSERT INTO itemMarks (itemId, userId, liked, changedAt) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (itemId, userId) DO UPDATE SET liked = excluded.liked, changedAt = excluded.changedAt")
        .bindAll(item.id, viewer, liked, now)
        .run();
    // Everyone sees the new count.
    db_.prepare("UPDATE items SET changedAt = ?2 WHERE id = ?1").bindAll(item.id, now).run();
}

void ChatStore::markReported(qint64 viewer, qint64 itemId, qint64 now)
{
    // Only the viewer's mark moves, not the item's changedAt, so only this viewer's sync sees the
    // change; liked keeps its value on conflict.
    db_.prepare("INSERT INTO itemMarks (itemId, userId, reported, changedAt) VALUES (?1, ?2, 1, ?3) "
                "ON CONFLICT (itemId, userId) DO UPDATE SET reported = 1, changedAt = excluded.changedAt")
        .bindAll(itemId, viewer, now)
        .run();
}

void ChatStore::addReport(qint64 reporter, qint64 chatId, std::optional<qint64> itemId, const QString& content,
                          const QString& attachments, qint64 now)
{
    // itemId may be nullopt, which is stored as NULL.
    db_.prepare("INSERT INTO reports (reporterId, chatId, itemId, content, attachments, createdAt) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bindAll(reporter, chatId, itemId, content, attachments, now)
        .run();
}

} // namespace vimble::devservice
