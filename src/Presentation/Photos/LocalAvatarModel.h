#pragma once

#include "Presentation/Photos/AvatarState.h"

#include <QHashFunctions>

#include <memory>
#include <optional>

class QImage;

namespace vimble {

/// A photo picked on the device, with the id of its uploaded file once the upload succeeded.
/// Two models hold the same photo only when they hold the very same image object.
struct LocalAvatarModel {
    std::shared_ptr<const QImage> image;
    /// What a request sends as the avatar id.
    std::optional<qint64> id;
    AvatarState state = AvatarState::empty;

    bool operator==(const LocalAvatarModel&) const = default;
};

inline size_t qHash(const LocalAvatarModel& model, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, quintptr(model.image.get()));
    seed = combine(seed, model.id.has_value());
    seed = combine(seed, model.id.value_or(0));
    seed = combine(seed, model.state);
    return seed;
}

} // namespace vimble
