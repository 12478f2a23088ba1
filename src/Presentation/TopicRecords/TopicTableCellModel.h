#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace vimble {

/// One row of a topics list, ready for display. Its value is the row's identity in the list's
/// data source, so a change in any shown field replaces the row; the three flags are not shown
/// and take no part in it.
struct TopicTableCellModel {
    qint64 id = 0;
    bool isNew = false;
    QString authorName;
    /// Relative time of the last content change; empty when the topic has none.
    QString updatedAt;
    QString createdAt;
    QString title;
    qint64 messagesCount = 0;
    std::optional<QString> avatarUrl;
    bool isJoined = false;
    bool isMuted = false;
    bool isReported = false;

    /// The layout and reuse identifier of the row.
    static QString reuseIdentifier() { return QStringLiteral("TopicTableCell"); }

    friend bool operator==(const TopicTableCellModel& lhs, const TopicTableCellModel& rhs)
    {
        return lhs.id == rhs.id && lhs.isNew == rhs.isNew && lhs.authorName == rhs.authorName
            && lhs.updatedAt == rhs.updatedAt && lhs.createdAt == rhs.createdAt && lhs.title == rhs.title
            && lhs.messagesCount == rhs.messagesCount && lhs.avatarUrl == rhs.avatarUrl;
    }
};

inline size_t qHash(const TopicTableCellModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, model.id);
    seed = combine(seed, model.isNew);
    seed = combine(seed, model.authorName);
    seed = combine(seed, model.updatedAt);
    seed = combine(seed, model.createdAt);
    seed = combine(seed, model.title);
    seed = combine(seed, model.messagesCount);
    seed = combine(seed, model.avatarUrl.has_value());
    seed = combine(seed, model.avatarUrl.value_or(QString()));
    return seed;
}

} // namespace vimble
