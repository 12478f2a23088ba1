#pragma once

#include "Presentation/Photos/AvatarModel.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace vimble {

/// One message or reply row, ready for display. Its whole value is the row's identity in the
/// screens' data sources: a change in any field, the author's name included, replaces the row.
struct MessageTableCellModel {
    qint64 id = 0;
    AvatarModel userAvatarModel;
    QString authorName;
    /// Written by the topic's author: the name takes the avatar colour.
    bool isAuthor = false;
    /// The star shows.
    bool isSuperuser = false;
    /// The account holder's own; not drawn, the context menu reads it.
    bool isCurrentUserMessage = false;
    QString text;
    /// The relative date, already formatted.
    QString dateTime;
    /// None leaves the like image as the reused row had it.
    std::optional<bool> isLiked;
    /// None leaves the likes title as the reused row had it.
    std::optional<qint64> likesCount;
    /// None leaves the comments title as the reused row had it.
    std::optional<qint64> commentsCount;
    /// Reported by the account holder; not drawn, the context menu reads it.
    bool isReported = false;
    /// Not drawn as this row: the screens give a deleted message an empty row.
    bool isDeleted = false;
    bool isHiddenAvatar = false;
    /// Hides the like and comments row and the space below it.
    bool isHiddenActions = false;

    /// The layout and reuse identifier of the row.
    static QString reuseIdentifier() { return QStringLiteral("MessageTableCell"); }

    bool operator==(const MessageTableCellModel&) const = default;
};

inline size_t qHash(const MessageTableCellModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, model.id);
    seed = combine(seed, qHash(model.userAvatarModel));
    seed = combine(seed, model.authorName);
    seed = combine(seed, model.isAuthor);
    seed = combine(seed, model.isSuperuser);
    seed = combine(seed, model.isCurrentUserMessage);
    seed = combine(seed, model.text);
    seed = combine(seed, model.dateTime);
    seed = combine(seed, model.isLiked.has_value());
    seed = combine(seed, model.isLiked.value_or(false));
    seed = combine(seed, model.likesCount.has_value());
    seed = combine(seed, model.likesCount.value_or(0));
    seed = combine(seed, model.commentsCount.has_value());
    seed = combine(seed, model.commentsCount.value_or(0));
    seed = combine(seed, model.isReported);
    seed = combine(seed, model.isDeleted);
    seed = combine(seed, model.isHiddenAvatar);
    seed = combine(seed, model.isHiddenActions);
    return seed;
}

} // namespace vimble
