#pragma once

#include "Presentation/Photos/AvatarModel.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace vimble {

/// The title and photo row of the topic settings. Its whole value is the row's identity.
struct TopicEditTableCellModel {
    /// The topic's photo or initials, and a photo picked on the screen with its upload state.
    AvatarModel avatarModel;
    std::optional<QString> topicName;
    /// The account holder wrote the topic: only then may the title and photo change.
    bool isTopicHolder = false;

    /// The layout and reuse identifier of the row.
    static QString reuseIdentifier() { return QStringLiteral("TopicEditTableCell"); }

    bool operator==(const TopicEditTableCellModel&) const = default;
};

inline size_t qHash(const TopicEditTableCellModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, qHash(model.avatarModel));
    seed = combine(seed, model.topicName.has_value());
    seed = combine(seed, model.topicName.value_or(QString()));
    seed = combine(seed, model.isTopicHolder);
    return seed;
}

} // namespace vimble
