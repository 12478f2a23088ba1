#include "Presentation/Topics/TopicTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Topics/TopicTableCellDelegate.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

namespace vimble {

VIMBLE_REGISTER_WIDGET(TopicTableCell)

namespace {

constexpr int kSpacingWithoutPhoto = 6;
constexpr int kSpacingAbovePhoto = 12;
constexpr int kStackSpacing = 8;

void setSpacerHeight(QSpacerItem* spacer, int height)
{
    if (spacer)
        spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

} // namespace

TopicTableCell::TopicTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

TopicTableCell::~TopicTableCell() = default;

TopicTableCell* TopicTableCell::make()
{
    auto cell = R::nib::topicTableCell(nullptr);
    if (!cell)
        return nullptr;
    cell->awakeFromNib();
    return cell.release();
}

void TopicTableCell::awakeFromNib()
{
    newTopicStackView_ = findChild<QWidget*>(QStringLiteral("newTopicStackView"));
    authorNameLabel_ = findChild<QLabel*>(QStringLiteral("authorNameLabel"));
    createdAtLabel_ = findChild<QLabel*>(QStringLiteral("createdAtLabel"));
    photoImageView_ = findChild<ImageView*>(QStringLiteral("photoImageView"));
    titleLabel_ = findChild<QLabel*>(QStringLiteral("titleLabel"));
    countCommentsLabel_ = findChild<QLabel*>(QStringLiteral("countCommentsLabel"));
    lastCommentDateLabel_ = findChild<QLabel*>(QStringLiteral("lastCommentDateLabel"));
    separatorView_ = findChild<QWidget*>(QStringLiteral("separatorView"));
    moreButton_ = findChild<QAbstractButton*>(QStringLiteral("moreButton"));

    for (QLabel* label : { authorNameLabel_.data(), createdAtLabel_.data(), titleLabel_.data(),
                           countCommentsLabel_.data(), lastCommentDateLabel_.data() })
        keepPlainText(label);
    if (auto* newLabel = findChild<QLabel*>(QStringLiteral("newTopicLabel")))
        showPlainText(*newLabel, localizedString(Localizations::Topics::vimbleTopicListNew));
    if (photoImageView_)
        photoImageView_->setContentMode(ImageView::ContentMode::scaleAspectFill);

    // The space under the upper line depends on the photo; the stack's own spacing cannot vary.
    auto* content = findChild<QWidget*>(QStringLiteral("contentStackView"));
    auto* stack = content ? qobject_cast<QBoxLayout*>(content->layout()) : nullptr;
    if (stack && photoImageView_) {
        stack->setSpacing(0);
        const int photoIndex = stack->indexOf(photoImageView_);
        spacingAfterPhoto_ = new QSpacerItem(0, kStackSpacing, QSizePolicy::Minimum, QSizePolicy::Fixed);
        stack->insertSpacerItem(photoIndex + 1, spacingAfterPhoto_);
        spacingAfterTop_ = new QSpacerItem(0, kStackSpacing, QSizePolicy::Minimum, QSizePolicy::Fixed);
        stack->insertSpacerItem(photoIndex, spacingAfterTop_);
        if (titleLabel_)
            stack->insertSpacing(stack->indexOf(titleLabel_) + 1, kStackSpacing);
    }
    if (moreButton_)
        connect(moreButton_, &QAbstractButton::clicked, this, &TopicTableCell::moreButtonTapped);
}

void TopicTableCell::configure(const TopicTableCellModel& model, bool isLast,
                               std::weak_ptr<TopicTableCellDelegate> delegate)
{
    topicId_ = model.id;
    if (newTopicStackView_)
        newTopicStackView_->setVisible(model.isNew);
    if (authorNameLabel_)
        authorNameLabel_->setText(model.authorName);
    if (createdAtLabel_)
        createdAtLabel_->setText(model.createdAt);
    if (photoImageView_) {
        photoImageView_->setVisible(model.avatarUrl.has_value());
        // Also without an address, so no picture of an earlier topic stays.
        loadImage(*photoImageView_, model.avatarUrl, ImageView::ContentMode::scaleAspectFill);
    }
    if (titleLabel_)
        titleLabel_->setText(model.title);
    if (countCommentsLabel_)
        countCommentsLabel_->setText(QString::number(model.messagesCount) + QLatin1Char(' ')
                                     + localizedString(Localizations::Topics::vimbleTopicComments));
    if (lastCommentDateLabel_)
        lastCommentDateLabel_->setText(localizedString(Localizations::Topics::vimbleTopicLastComment)
                                       + QLatin1Char(' ') + model.updatedAt);
    if (separatorView_)
        separatorView_->setVisible(!isLast);
    setSpacerHeight(spacingAfterTop_, model.avatarUrl ? kSpacingAbovePhoto : kSpacingWithoutPhoto);
    setSpacerHeight(spacingAfterPhoto_, model.avatarUrl ? kStackSpacing : 0);
    // Every part up to the cell forgets the sizes it measured for the last topic: a cell out of
    // sight gets no layout request, yet the table measures it for its new row at once.
    for (QWidget* part = photoImageView_ ? photoImageView_->parentWidget() : nullptr; part;
         part = part == this ? nullptr : part->parentWidget()) {
        if (part->layout())
            part->layout()->invalidate();
        part->updateGeometry();
    }
    delegate_ = std::move(delegate);
}

QAbstractButton* TopicTableCell::moreButton() const
{
    return moreButton_;
}

void TopicTableCell::moreButtonTapped()
{
    if (auto delegate = delegate_.lock())
        delegate->moreButtonDidTapped(topicId_, moreButton_);
}

} // namespace vimble
