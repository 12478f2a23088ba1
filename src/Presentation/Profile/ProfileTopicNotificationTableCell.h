/*
 * Declares the topic row's cell. Its subviews come from the layout as Qt properties and are held
 * in QPointers, so a subview deleted elsewhere reads as null and configure skips it. The switch's
 * setter also wires the button, so flips reach notificationSwitchChanged only after the property
 * is set. Until the first configure, the delegate is empty and a flip reports nothing.
 */
#pragma once

#include "Platform/Ui/ImageView.h"
#include "Presentation/Common/GroupedTableViewCell.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCellModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace vimble {

// Only declared here, because the cell holds it weakly and calls it only from the source file.
class ProfileTopicNotificationTableCellDelegate;

/// A joined topic's row of the profile with its notifications switch; made from the layout
/// "ProfileTopicNotificationTableCell", under the reuse identifier of the same name. The cell
/// reports the user's flips and never sets the switch back itself.
class ProfileTopicNotificationTableCell : public GroupedTableViewCell {
    Q_OBJECT
    Q_PROPERTY(QWidget* avatarContentView READ avatarContentView WRITE setAvatarContentView)
    Q_PROPERTY(QLabel* authorInitialsLabel READ authorInitialsLabel WRITE setAuthorInitialsLabel)
    Q_PROPERTY(vimble::ImageView* avatarImageView READ avatarImageView WRITE setAvatarImageView)
    Q_PROPERTY(QLabel* topicNameLabel READ topicNameLabel WRITE setTopicNameLabel)
    Q_PROPERTY(QAbstractButton* topicNotificationSwitch READ topicNotificationSwitch WRITE setTopicNotificationSwitch)

public:
    explicit ProfileTopicNotificationTableCell(QWidget* parent = nullptr);

    // With the default empty delegate, flips are dropped.
    void configure(const ProfileTopicNotificationTableCellModel& model,
                   std::weak_ptr<ProfileTopicNotificationTableCellDelegate> delegate = {});

    /// The topic of the row last configured.
    qint64 topicId() const { return topicId_; }

    QWidget* avatarContentView() const { return avatarContentView_; }
    void setAvatarContentView(QWidget* view) { avatarContentView_ = view; }
    QLabel* authorInitialsLabel() const { return authorInitialsLabel_; }
    void setAuthorInitialsLabel(QLabel* label) { authorInitialsLabel_ = label; }
    ImageView* avatarImageView() const { return avatarImageView_; }
    void setAvatarImageView(ImageView* view) { avatarImageView_ = view; }
    QLabel* topicNameLabel() const { return topicNameLabel_; }
    void setTopicNameLabel(QLabel* label) { topicNameLabel_ = label; }
    QAbstractButton* topicNotificationSwitch() const { return topicNotificationSwitch_; }
    // Unlike the other setters, this one is not inline, because it also moves the clicked
    // connection from the old button to the new one.
    void setTopicNotificationSwitch(QAbstractButton* button);

private Q_SLOTS:
    // Receives the checked state that QAbstractButton::clicked carries.
    void notificationSwitchChanged(bool on);

private:
    QPointer<QWidget> avatarContentView_;
    QPointer<QLabel> authorInitialsLabel_;
    QPointer<ImageView> avatarImageView_;
    QPointer<QLabel> topicNameLabel_;
    QPointer<QAbstractButton> topicNotificationSwitch_;
    // Weak, so the cell never extends the life of the object that configures it.
    std::weak_ptr<ProfileTopicNotificationTableCellDelegate> delegate_;
    // Zero until the first configure.
    qint64 topicId_ = 0;
};

} // namespace vimble
