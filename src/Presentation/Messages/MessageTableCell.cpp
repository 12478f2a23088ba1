/*
 * Fills a message row from its model and turns the row's like and comment clicks into calls on a
 * weakly held delegate. The layout loader sets the outlets, then awakeFromNib readies labels and
 * buttons once; configure runs on every reuse and writes only to the outlets that exist. dequeue
 * chooses between this cell and a bare cell for deleted messages, and heightForRow gives a deleted
 * message zero height to match. The message id and like state from the last configure are what a
 * later tap reports.
 */
#include "Presentation/Messages/MessageTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/NotificationFeedbackGenerator.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Messages/MessageTableCellDelegate.h"
#include "Presentation/Messages/MessageTableCellModel.h"
#include "Resources/R.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>

namespace vimble {

VIMBLE_REGISTER_WIDGET(MessageTableCell)

namespace {

// A plain TableViewCell is registered under this identifier, so deleted messages never reach
// configure.
const QString deletedMessageReuseIdentifier = QStringLiteral("DeletedMessageTableCell");

// With no colour the window role becomes transparent and autofill turns off, so the parent shows
// through.
void setBackgroundColor(QWidget* view, const std::optional<QColor>& color)
{
    if (!view)
        return;
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color.value_or(Qt::transparent));
    view->setPalette(palette);
    // Inside a list the row would take the list's white base as its background.
    view->setBackgroundRole(QPalette::Window);
    view->setAutoFillBackground(color.has_value());
}

} // namespace

MessageTableCell::MessageTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

void MessageTableCell::awakeFromNib()
{
    for (QLabel* label : { authorInitialsLabel_.data(), authorNameLabel_.data(), messageTextView_.data(), dateLabel_.data() })
        keepPlainText(label);
    // Taken once, before any configure recolours the name, so every reuse starts from the layout's
    // colour rather than the previous author's.
    if (authorNameLabel_)
        authorNamePalette_ = authorNameLabel_->palette();
    // The list is one Tab stop: its keys work on the current row instead.
    for (QAbstractButton* button : { likeButton_.data(), commentsButton_.data() }) {
        if (button)
            button->setFocusPolicy(Qt::NoFocus);
    }
    // With the cell as context, the connection ends when the cell is destroyed.
    if (likeButton_)
        connect(likeButton_, &QAbstractButton::clicked, this, [this] { likeButtonTapped(); });
    if (commentsButton_)
        connect(commentsButton_, &QAbstractButton::clicked, this, [this] { commentButtonTapped(); });
}

void MessageTableCell::configure(const MessageTableCellModel& model, std::weak_ptr<MessageTableCellDelegate> delegate)
{
    messageId_ = model.id;
    const AvatarModel& avatar = model.userAvatarModel;
    setBackgroundColor(avatarContentView_, avatar.color);
    if (authorInitialsLabel_)
        authorInitialsLabel_->setText(avatar.name.value_or(QString()));
    if (avatarImageView_)
        loadImage(*avatarImageView_, avatar.imageUrl, ImageView::ContentMode::scaleAspectFill);
    if (authorNameLabel_) {
        authorNameLabel_->setText(model.authorName);
        // Starting from the saved palette each time: a non-author's name turns black, and an
        // author without an avatar colour keeps the layout's colour.
        QPalette palette = authorNamePalette_;
        // The topic's author in the avatar's colour, everyone else in black.
        if (!model.isAuthor)
            palette.setColor(QPalette::WindowText, Qt::black);
        else if (avatar.color)
            palette.setColor(QPalette::WindowText, *avatar.color);
        authorNameLabel_->setPalette(palette);
    }
    if (starImageView_)
        starImageView_->setHidden(!model.isSuperuser);
    if (messageTextView_)
        messageTextView_->setText(model.text);
    if (dateLabel_)
        dateLabel_->setText(model.dateTime);
    if (avatarStackView_)
        avatarStackView_->setHidden(model.isHiddenAvatar);
    if (actionsStackView_)
        actionsStackView_->setHidden(model.isHiddenActions);
    if (QLayout* root = layout()) {
        QMargins margins = root->contentsMargins();
        // Example: with actions hidden the bottom margin is 0, otherwise 14; the other margins
        // keep the layout's values.
        margins.setBottom(model.isHiddenActions ? 0 : Constants::containerViewDefaultBottomSpace);
        root->setContentsMargins(margins);
    }
    // The icon and isLiked_ change only when the model carries a like state, so a tap still
    // toggles whatever the reused row shows; a missing image resource gives an empty icon.
    if (model.isLiked && likeButton_) {
        const std::optional<QIcon> icon = *model.isLiked ? R::image::likeFilled() : R::image::likeEmpty();
        likeButton_->setIcon(icon.value_or(QIcon()));
    }
    if (model.isLiked)
        isLiked_ = *model.isLiked;
    if (model.likesCount && likeButton_)
        likeButton_->setText(QString::number(*model.likesCount));
    if (model.commentsCount && commentsButton_)
        commentsButton_->setText(QString::number(*model.commentsCount));
    // Replaced on every configure; the default empty pointer sends taps nowhere.
    delegate_ = std::move(delegate);
}

void MessageTableCell::registerCells(TableView& table)
{
    table.registerCell(*R::nib::messageTableCell);
    table.registerCell(deletedMessageReuseIdentifier, [] { return new TableViewCell; });
}

TableViewCell* MessageTableCell::dequeue(TableView& table, const IndexPath& indexPath, const MessageTableCellModel& model,
                                         std::weak_ptr<MessageTableCellDelegate> delegate)
{
    // A deleted model, or a dequeued cell that is not a MessageTableCell, falls back to the empty
    // deleted-message cell.
    if (!model.isDeleted) {
        if (auto* cell = qobject_cast<MessageTableCell*>(
                table.dequeueReusableCell(MessageTableCellModel::reuseIdentifier(), indexPath))) {
            cell->configure(model, std::move(delegate));
            return cell;
        }
    }
    return table.dequeueReusableCell(deletedMessageReuseIdentifier, indexPath);
}

int MessageTableCell::heightForRow(const std::optional<MessageTableCellModel>& model)
{
    // An absent model also gets the automatic height; only a present, deleted one collapses to 0.
    return model && model->isDeleted ? 0 : TableView::automaticDimension;
}

void MessageTableCell::likeButtonTapped()
{
    // Asks for the opposite of the last shown state; the icon does not flip here but waits for the
    // next configure.
    if (auto delegate = delegate_.lock())
        delegate->likeButtonDidTapped(messageId_, !isLiked_);
    // The success feedback fires even when the delegate is gone.
    NotificationFeedbackGenerator().notificationOccurred(NotificationFeedbackGenerator::FeedbackType::success);
}

void MessageTableCell::commentButtonTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->commentButtonDidTapped(messageId_);
}

} // namespace vimble
