#pragma once

#include "Presentation/Profile/ProileDataComposable.h"

namespace vimble {

class Clock;

/// The stateless composer of the profile. A stored user without dates gets the current time.
class ProfileDataComposer final : public ProileDataComposable {
public:
    /// On the system clock.
    ProfileDataComposer();
    explicit ProfileDataComposer(const Clock& clock);

    QList<APIUser> mapUsersFromDatabase(const QList<User>& users) const override;
    AvatarModel mapToUserAvatarModel(const APIUser& user) const override;
    QList<ProfileITextInputTableCellModel> mapToTextInputCellModels(const APIUser& user) const override;
    QList<ProfileTopicNotificationTableCellModel> mapToTopicNotificationCellModels(
        const QList<APITopic>& topics) const override;

    /// The name the user is known by: the display name, even an empty one, else the uid.
    static QString nickname(const APIUser& user) { return user.displayName.value_or(user.uid); }

private:
    const Clock& clock_;
};

} // namespace vimble
