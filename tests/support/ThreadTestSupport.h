#pragma once

#include "Persistance/Core/AccountHolderStorage.h"
#include "Persistance/Models/APIMessage.h"

#include <QDateTime>
#include <QTimeZone>

namespace vimble::test {

inline const QDateTime kThreadNow = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());

/// An account holder the test sets.
class TestAccountHolder final : public AccountHolderStorage {
public:
    std::optional<qint64> accountHolderId() const override { return id; }
    void setAccountHolderId(std::optional<qint64> value) override { id = value; }
    std::optional<qint64> id;
};

/// A message of topic 1 by author `authorId`, created `id` minutes after a fixed start, so that
/// ids and creation times sort alike.
inline APIMessage threadMessage(qint64 id, qint64 authorId = 100, qint64 prevId = -1)
{
    APIMessage message;
    message.id = id;
    message.authorId = authorId;
    message.type = QStringLiteral("text");
    message.content = QStringLiteral("message %1").arg(id);
    message.chatId = 1;
    message.createdAt = kThreadNow.addSecs(-86'400).addSecs(60 * id);
    message.updatedAt = message.createdAt;
    message.prevId = prevId < 0 ? id - 1 : prevId;
    message.authorName = QStringLiteral("Author %1").arg(authorId);
    return message;
}

} // namespace vimble::test
