#pragma once

#include "Platform/Ui/ImageView.h"
#include "Presentation/Common/GroupedTableViewCell.h"
#include "Presentation/TopicSettings/TopicSettingsTableCellModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace vimble {

class TopicSettingsTableCellDelegate;

/// A settings row (notifications, share, report) of the topic settings; made from the layout
/// "TopicSettingsTableCell", under the reuse identifier of the same name. Only the notifications
/// row shows its switch; the cell reports the user's flips and never sets the switch back itself.
class TopicSettingsTableCell : public GroupedTableViewCell {
    Q_OBJECT
    Q_PROPERTY(vimble::ImageView* iconImageView READ iconImageView WRITE setIconImageView)
    Q_PROPERTY(QLabel* nameLabel READ nameLabel WRITE setNameLabel)
    Q_PROPERTY(QAbstractButton* settingsSwitch READ settingsSwitch WRITE setSettingsSwitch)

public:
    explicit TopicSettingsTableCell(QWidget* parent = nullptr);

    void configure(const TopicSettingsTableCellModel& model,
                   std::weak_ptr<TopicSettingsTableCellDelegate> delegate = {});

    TopicSettingsCellType type() const { return type_; }

    ImageView* iconImageView() const { return iconImageView_; }
    void setIconImageView(ImageView* view) { iconImageView_ = view; }
    QLabel* nameLabel() const { return nameLabel_; }
    void setNameLabel(QLabel* label) { nameLabel_ = label; }
    QAbstractButton* settingsSwitch() const { return settingsSwitch_; }
    void setSettingsSwitch(QAbstractButton* button);

private Q_SLOTS:
    void settingsSwitchChanged(bool on);

private:
    QPointer<ImageView> iconImageView_;
    QPointer<QLabel> nameLabel_;
    QPointer<QAbstractButton> settingsSwitch_;
    std::weak_ptr<TopicSettingsTableCellDelegate> delegate_;
    TopicSettingsCellType type_ = TopicSettingsCellType::notifications;
};

} // namespace vimble
