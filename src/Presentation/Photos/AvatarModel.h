#pragma once

#include "Presentation/Photos/LocalAvatarModel.h"

#include <QColor>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace vimble {

/// A user's avatar: a remote photo, or initials over a colour, or a photo picked on this device.
struct AvatarModel {
    /// The background behind the initials.
    std::optional<QColor> color;
    /// The initials drawn when no photo covers them.
    std::optional<QString> name;
    /// The address of the remote photo.
    std::optional<QString> imageUrl;
    /// A photo picked on the device with its upload state; message rows ignore it.
    std::optional<LocalAvatarModel> localAvatarModel;

    bool operator==(const AvatarModel&) const = default;
};

inline size_t qHash(const AvatarModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, model.color.has_value());
    if (model.color) {
        seed = combine(seed, int(model.color->spec()));
        seed = combine(seed, model.color->rgba64().operator quint64());
    }
    seed = combine(seed, model.name.has_value());
    seed = combine(seed, model.name.value_or(QString()));
    seed = combine(seed, model.imageUrl.has_value());
    seed = combine(seed, model.imageUrl.value_or(QString()));
    seed = combine(seed, model.localAvatarModel.has_value());
    if (model.localAvatarModel)
        seed = combine(seed, qHash(*model.localAvatarModel));
    return seed;
}

} // namespace vimble
