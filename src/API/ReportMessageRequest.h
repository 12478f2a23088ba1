#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vimble {

/// Body of a message report; a reply is reported with its own id as `messageId`. Screens pass
/// only the ids.
struct ReportMessageRequest {
    qint64 chatId = 0;
    qint64 messageId = 0;
    QString content = QStringLiteral("bad message");
    std::optional<QList<qint64>> attachments = QList<qint64> {};

    /// "attachments" only when set.
    QJsonObject toJson() const
    {
        QJsonObject object { { QStringLiteral("chatId"), chatId },
                             { QStringLiteral("messageId"), messageId },
                             { QStringLiteral("content"), content } };
        if (attachments) {
            QJsonArray ids;
            for (qint64 id : *attachments)
                ids.append(id);
            object.insert(QStringLiteral("attachments"), ids);
        }
        return object;
    }

    bool operator==(const ReportMessageRequest&) const = default;
};

} // namespace vimble
