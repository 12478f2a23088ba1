/*
 * Draws one settings row from its model and forwards the user's switch flips to a delegate, tagged
 * with the row's type. configure sets the icon, title, colour, selection style, separators and
 * switch state, and stores the delegate. setSettingsSwitch wires whichever button the layout
 * supplies.
 */
#include "Presentation/TopicSettings/TopicSettingsTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellDelegate.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicSettingsTableCell)

TopicSettingsTableCell::TopicSettingsTableCell(QWidget* parent)
    : GroupedTableViewCell(parent)
{
}

void TopicSettingsTableCell::setSettingsSwitch(QAbstractButton* button)
{
    // The old button loses its link to this cell, so a replaced switch no longer reports flips
    // here.
    if (settingsSwitch_)
        disconnect(settingsSwitch_, nullptr, this, nullptr);
    settingsSwitch_ = button;
    // `clicked` is the user's flip only: setting the switch from the model reports nothing.
    if (button)
        connect(button, &QAbstractButton::clicked, this, &TopicSettingsTableCell::settingsSwitchChanged);
}

void TopicSettingsTableCell::configure(const TopicSettingsTableCellModel& model,
                                       std::weak_ptr<TopicSettingsTableCellDelegate> delegate)
{
    type_ = model.type;
    const bool isNotifications = type_ == TopicSettingsCellType::notifications;
    if (iconImageView_)
        iconImageView_->setIcon(image(type_));
    if (nameLabel_) {
        showPlainText(*nameLabel_, title(type_));
        // A type with no text colour of its own is drawn in black.
        setTextColor(*nameLabel_, textColor(type_).value_or(QColor(Qt::black)));
    }
    if (settingsSwitch_)
        settingsSwitch_->setHidden(!isNotifications);
    // The notifications row is acted on through its switch, so it shows no selection; the other
    // rows highlight in gray.
    setSelectionStyle(isNotifications ? SelectionStyle::none : SelectionStyle::gray);
    configureSeparators(model.isFirst, model.isLast);
    // Without a state the switch stays as it was.
    if (settingsSwitch_ && model.isEnabled)
        settingsSwitch_->setChecked(*model.isEnabled);
    delegate_ = std::move(delegate);
}

void TopicSettingsTableCell::settingsSwitchChanged(bool on)
{
    // The delegate is held weakly; once it is gone, a flip is dropped.
    if (auto delegate = delegate_.lock())
        delegate->switchDidChanged(type_, /*isEnabled=*/on);
}

} // namespace vimble
