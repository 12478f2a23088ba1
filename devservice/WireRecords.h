#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace vimble::devservice {

struct ChatRow;
struct ItemRow;
struct TokenPair;
struct UserRow;

/// The JSON answer records, with dates as milliseconds since 1970 and file addresses on the
/// service's own origin.
class WireRecords {
public:
    explicit WireRecords(QString baseUrl = {});

    /// Contact details and the device id go only to the user they belong to.
    QJsonObject user(const UserRow& user, bool own) const;
    QJsonObject tokens(const TokenPair& tokens) const;
    QJsonObject topic(const ChatRow& chat) const;
    QJsonObject message(const ItemRow& item) const;
    QJsonObject reply(const ItemRow& item) const;
    QString fileUrl(qint64 fileId) const;

    QJsonArray users(const std::vector<UserRow>& users, qint64 viewer) const;
    QJsonArray topics(const std::vector<ChatRow>& chats) const;
    QJsonArray messages(const std::vector<ItemRow>& items) const;
    QJsonArray replies(const std::vector<ItemRow>& items) const;

private:
    /// The members messages and replies share.
    QJsonObject item(const ItemRow& item) const;

    QString baseUrl_;
};

} // namespace vimble::devservice
