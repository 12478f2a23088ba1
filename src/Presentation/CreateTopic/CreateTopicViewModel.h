#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/Photos/LocalAvatarModel.h"

#include <QString>

#include <optional>

namespace vimble {

/// What the user has entered on the create-topic screen: the title as typed (untrimmed) and the
/// picked photo, none when there is none. Main thread only.
class CreateTopicViewModel {
public:
    explicit CreateTopicViewModel(QString text = {}, std::optional<LocalAvatarModel> avatar = std::nullopt)
        : text(std::move(text))
        , avatar(std::move(avatar))
    {
    }

    Published<QString> text;
    Published<std::optional<LocalAvatarModel>> avatar;
};

} // namespace vimble
