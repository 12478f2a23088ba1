#pragma once

#include "Presentation/Photos/AvatarModel.h"

#include <QHashFunctions>
#include <QString>

namespace vimble {

/// A joined topic's row in the profile, with the switch of its notifications. Its whole value is
/// the row's identity in the table.
struct ProfileTopicNotificationTableCellModel {
    qint64 topicId = 0;
    /// The topic's photo, or the initials of its author's name over the topic's colour.
    AvatarModel topicAvatarModel;
    QString topicName;
    /// Notifications are off: the switch shows off.
    bool isMuted = false;
    /// First and last of the section: they decide the row's separator lines.
    bool isFirst = false;
    bool isLast = false;

    /// The layout and reuse identifier of the row.
    static QString reuseIdentifier() { return QStringLiteral("ProfileTopicNotificationTableCell"); }

    bool operator==(const ProfileTopicNotificationTableCellModel&) const = default;
};

inline size_t qHash(const ProfileTopicNotificationTableCellModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, model.topicId);
    seed = combine(seed, qHash(model.topicAvatarModel));
    seed = combine(seed, model.topicName);
    seed = combine(seed, model.isMuted);
    seed = combine(seed, model.isFirst);
    seed = combine(seed, model.isLast);
    return seed;
}

} // namespace vimble
