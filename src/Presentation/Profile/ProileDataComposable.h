#pragma once

#include "Persistance/Core/User.h"
#include "Persistance/Models/APITopic.h"
#include "Persistance/Models/APIUser.h"
#include "Presentation/Photos/AvatarModel.h"
#include "Presentation/Profile/ProfileITextInputTableCellModel.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellModel.h"

#include <QList>

namespace vimble {

/// Turns the stored account holder and the joined topics into the profile's avatar and rows.
/// Safe on any thread: the users stream calls it on the store's queue.
class ProileDataComposable {
public:
    virtual ~ProileDataComposable() = default;

    /// One record per stored user, in order.
    virtual QList<APIUser> mapUsersFromDatabase(const QList<User>& users) const = 0;
    virtual AvatarModel mapToUserAvatarModel(const APIUser& user) const = 0;
    /// One row per kind of text row: the nickname, as stored, in the `input` state.
    virtual QList<ProfileITextInputTableCellModel> mapToTextInputCellModels(const APIUser& user) const = 0;
    /// One row per topic, in order, the first and the last marked.
    virtual QList<ProfileTopicNotificationTableCellModel> mapToTopicNotificationCellModels(
        const QList<APITopic>& topics) const = 0;
};

} // namespace vimble
