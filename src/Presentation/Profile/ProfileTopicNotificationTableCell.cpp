/*
 * Fills a joined topic's notifications row from its model and turns the user's clicks on the
 * switch into delegate calls that carry the topic id and a muted flag. Each subview outlet may be
 * absent, so each one is checked before use. configure stores the topic id and the delegate that
 * the click slot reads later, so a click always reports the topic of the most recent configure.
 */
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellDelegate.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(ProfileTopicNotificationTableCell)

ProfileTopicNotificationTableCell::ProfileTopicNotificationTableCell(QWidget* parent)
    : GroupedTableViewCell(parent)
{
}

void ProfileTopicNotificationTableCell::setTopicNotificationSwitch(QAbstractButton* button)
{
    // Rewiring drops the old button's connection to this cell, so a replaced switch stops
    // reporting flips for this row.
    if (topicNotificationSwitch_)
        disconnect(topicNotificationSwitch_, nullptr, this, nullptr);
    topicNotificationSwitch_ = button;
    // `clicked` is the user's flip only: setting the switch from the model reports nothing.
    if (button)
        connect(button, &QAbstractButton::clicked, this, &ProfileTopicNotificationTableCell::notificationSwitchChanged);
}

void ProfileTopicNotificationTableCell::configure(const ProfileTopicNotificationTableCellModel& model,
                                                  std::weak_ptr<ProfileTopicNotificationTableCellDelegate> delegate)
{
    // Kept for the slot, so a reused cell reports the topic it shows now and not an earlier one.
    topicId_ = model.topicId;
    const AvatarModel& avatar = model.topicAvatarModel;
    if (avatarContentView_)
        fillBackground(*avatarContentView_, avatar.color);
    // Names come from other users: shown as they are, never as markup or links.
    if (authorInitialsLabel_)
        showPlainText(*authorInitialsLabel_, avatar.name.value_or(QString()));
    if (avatarImageView_)
        loadImage(*avatarImageView_, avatar.imageUrl, ImageView::ContentMode::scaleAspectFill);
    if (topicNameLabel_)
        showPlainText(*topicNameLabel_, model.topicName);
    if (topicNotificationSwitch_)
        topicNotificationSwitch_->setChecked(!model.isMuted);
    configureSeparators(model.isFirst, model.isLast);
    // Held weakly, so the cell never keeps its delegate alive, and a click after the delegate is
    // gone reports nothing.
    delegate_ = std::move(delegate);
}

void ProfileTopicNotificationTableCell::notificationSwitchChanged(bool on)
{
    // on is the new checked state from clicked, and isMuted is its inverse: switching on sends
    // isMuted false.
    if (auto delegate = delegate_.lock())
        delegate->switchDidChanged(topicId_, /*isMuted=*/!on);
}

} // namespace vimble
