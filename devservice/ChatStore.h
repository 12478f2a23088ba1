#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

#include <optional>
#include <vector>

namespace vimble::devservice {

class Database;

/// A topic as one viewer sees it (the flags are the viewer's own).
struct ChatRow {
    qint64 id = 0;
    qint64 authorId = 0;
    QString title;
    std::optional<QString> description;
    std::optional<qint64> avatarId;
    bool deleted = false;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    std::optional<qint64> contentUpdatedAt;
    bool joined = false;
    bool muted = false;
    bool reported = false;
    qint64 messagesCount = 0;
    QString authorName;
};

/// A message (parentId 0) or a reply (parentId = its message) as one viewer sees it.
struct ItemRow {
    qint64 id = 0;
    qint64 chatId = 0;
    qint64 parentId = 0;
    qint64 authorId = 0;
    QString type;
    qint64 version = 1;
    QString content;
    QString mimeType;
    bool deleted = false;
    qint64 prevId = 0;
    qint64 likesCount = 0;
    qint64 repliesCount = 0;
    bool liked = false;
    bool reported = false;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QString authorName;
    std::optional<qint64> authorAvatarId;
    qint64 authorRole = 0;
};

enum class MemberFlag { Joined, Muted, Reported };

/// Where a page of a thread lies: ids after the pivot (oldest first) or before it (newest first).
enum class PageDirection { After, Before };

enum class WindowFilter { Likes, Replies, Own };

/// Topics, messages, replies, likes, memberships and reports.
class ChatStore {
public:
    explicit ChatStore(Database& db);

    bool hasChats();

    std::vector<ChatRow> chatPage(qint64 viewer, bool joinedOnly, qint64 limit, qint64 offset);
    /// Topics that changed for the viewer since `since`; with `joinedOnly`, joined ones and those
    /// whose membership changed (so a leave is reported too). A limit of -1 means none.
    std::vector<ChatRow> chatsChangedSince(qint64 viewer, bool joinedOnly, qint64 since, qint64 limit);
    std::optional<ChatRow> chat(qint64 viewer, qint64 chatId);
    qint64 createChat(qint64 authorId, const QString& title, const std::optional<QString>& description,
                      std::optional<qint64> avatarId, qint64 now);
    void updateChat(qint64 chatId, const std::optional<QString>& title, const std::optional<QString>& description,
                    std::optional<qint64> avatarId, qint64 now);
    void setMember(qint64 viewer, qint64 chatId, MemberFlag flag, bool value, qint64 now);
    qint64 membersCount(qint64 chatId);

    /// Up to `limit` items of one thread next to the pivot, returned oldest first.
    std::vector<ItemRow> page(qint64 viewer, qint64 chatId, qint64 parentId, PageDirection direction, qint64 pivot,
                              qint64 limit);
    std::vector<ItemRow> changedBetween(qint64 viewer, qint64 chatId, qint64 parentId, qint64 since, qint64 firstId,
                                        qint64 lastId);
    std::vector<ItemRow> window(qint64 viewer, qint64 chatId, WindowFilter filter, qint64 limit, qint64 offset);
    std::vector<ItemRow> windowChangedSince(qint64 viewer, qint64 chatId, WindowFilter filter, qint64 since);
    std::optional<ItemRow> item(qint64 viewer, qint64 itemId);

    qint64 createItem(qint64 authorId, qint64 chatId, qint64 parentId, const QString& type, const QString& content,
                      qint64 now);
    void editItem(const ItemRow& item, const QString& content, const std::optional<QString>& type, qint64 now);
    void deleteItem(const ItemRow& item, qint64 now);
    void setLiked(qint64 viewer, const ItemRow& item, bool liked, qint64 now);
    void markReported(qint64 viewer, qint64 itemId, qint64 now);
    void addReport(qint64 reporter, qint64 chatId, std::optional<qint64> itemId, const QString& content,
                   const QString& attachments, qint64 now);

private:
    /// Items of one thread that meet `condition`, whose own values bind from ?4 on.
    std::vector<ItemRow> items(const QByteArray& condition, qint64 viewer, qint64 chatId, qint64 parentId,
                               std::initializer_list<qint64> values);
    /// The parent's or the topic's counts moved with a change of this item.
    void touchContainers(const ItemRow& item, qint64 now);

    Database& db_;
};

} // namespace vimble::devservice
