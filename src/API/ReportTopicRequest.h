#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vimble {

/// Body of a topic report. Screens pass only the topic's id.
struct ReportTopicRequest {
    qint64 chatId = 0;
    QString content = QStringLiteral("bad name");
    std::optional<QList<qint64>> attachments = QList<qint64> {};

    /// "attachments" only when set.
    QJsonObject toJson() const
    {
        QJsonObject object { { QStringLiteral("chatId"), chatId }, { QStringLiteral("content"), content } };
        if (attachments) {
            QJsonArray ids;
            for (qint64 id : *attachments)
                ids.append(id);
            object.insert(QStringLiteral("attachments"), ids);
        }
        return object;
    }

    bool operator==(const ReportTopicRequest&) const = default;
};

} // namespace vimble
