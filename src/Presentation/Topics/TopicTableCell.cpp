/*
 * Builds and fills one row of the topics list from a layout loaded by name. make loads the layout
 * and calls awakeFromNib, which finds the named parts, turns on plain text, and replaces the even
 * spacing of two box layouts with one spacer per gap, so configure can size the gaps around the
 * photo. configure writes a topic's texts and visibility, resizes those spacers and drops cached
 * sizes. The more button then passes the stored topic id and itself to the delegate, which is held
 * weakly.
 */
#include "Presentation/Topics/TopicTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/PreferredHeight.h"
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

// Gap heights in pixels: 6 under the upper line when there is no photo, 12 above a photo, and 8
// between the photo and the title.
constexpr int kSpacingWithoutPhoto = 6;
constexpr int kSpacingAbovePhoto = 12;
constexpr int kStackSpacing = 8;
// 6.5 in the design, rounded half up.
constexpr int kSpacingAfterCommentsIcon = 7;

// Fixes the height and leaves the width free; a missing spacer is ignored.
void setSpacerHeight(QSpacerItem* spacer, int height)
{
    if (spacer)
        spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// A box has one spacing for all its items; a gap of its own after one item means the box's
// spacing becomes a spacer after each item.
QList<QSpacerItem*> spaceOut(QBoxLayout& stack, const QList<QLayoutItem*>& items)
{
    // Puts a spacer after every listed item but the last, each as tall (or wide) as the box's old
    // spacing. The box's own spacing drops to 0 so no gap is counted twice, which also removes the
    // gaps of items that are not listed. Four items give three spacers, returned in item order.
    const int spacing = stack.spacing();
    const bool vertical = stack.direction() == QBoxLayout::TopToBottom || stack.direction() == QBoxLayout::BottomToTop;
    stack.setSpacing(0);
    QList<QSpacerItem*> spacers;
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        auto* spacer = vertical ? new QSpacerItem(0, spacing, QSizePolicy::Minimum, QSizePolicy::Fixed)
                                : new QSpacerItem(spacing, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // Each spacer is inserted right after its item, whose index is looked up again because
        // earlier inserts shift the indexes.
        stack.insertItem(stack.indexOf(items.at(i)) + 1, spacer);
        spacers.append(spacer);
    }
    return spacers;
}

QLayoutItem* itemOf(QLayout& layout, QWidget* widget)
{
    // indexOf gives -1 for a widget that is not in this layout, and itemAt then returns null.
    return layout.itemAt(layout.indexOf(widget));
}

} // namespace

TopicTableCell::TopicTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

TopicTableCell::~TopicTableCell() = default;

TopicTableCell* TopicTableCell::make()
{
    // Returns null if the layout could not be loaded; otherwise the caller owns the row, which has
    // no parent.
    auto cell = R::nib::topicTableCell(nullptr);
    if (!cell)
        return nullptr;
    cell->awakeFromNib();
    return cell.release();
}

void TopicTableCell::awakeFromNib()
{
    contentStackView_ = findChild<QBoxLayout*>(QStringLiteral("contentStackView"));
    topDescriptionStackView_ = findChild<QBoxLayout*>(QStringLiteral("topDescriptionStackView"));
    bottomDescriptionStackView_ = findChild<QBoxLayout*>(QStringLiteral("bottomDescriptionStackView"));
    newTopicStackView_ = findChild<QWidget*>(QStringLiteral("newTopicStackView"));
    authorNameLabel_ = findChild<QLabel*>(QStringLiteral("authorNameLabel"));
    createdAtLabel_ = findChild<QLabel*>(QStringLiteral("createdAtLabel"));
    photoImageView_ = findChild<ImageView*>(QStringLiteral("photoImageView"));
    titleLabel_ = findChild<QLabel*>(QStringLiteral("titleLabel"));
    commentsImageView_ = findChild<ImageView*>(QStringLiteral("commentsImageView"));
    countCommentsLabel_ = findChild<QLabel*>(QStringLiteral("countCommentsLabel"));
    lastCommentDateLabel_ = findChild<QLabel*>(QStringLiteral("lastCommentDateLabel"));
    separatorView_ = findChild<QWidget*>(QStringLiteral("separatorView"));
    moreButton_ = findChild<QAbstractButton*>(QStringLiteral("moreButton"));

    // These labels show text from the service or from users, so they are kept as plain text.
    for (QLabel* label : { authorNameLabel_.data(), createdAtLabel_.data(), titleLabel_.data(),
                           countCommentsLabel_.data(), lastCommentDateLabel_.data() })
        keepPlainText(label);
    if (auto* newLabel = findChild<QLabel*>(QStringLiteral("newTopicLabel")))
        showPlainText(*newLabel, localizedString(Localizations::Topics::vimbleTopicListNew));
    if (photoImageView_)
        photoImageView_->setContentMode(ImageView::ContentMode::scaleAspectFill);

    // The space under the upper line depends on the photo, and a hidden photo takes its own
    // space along.
    if (contentStackView_ && topDescriptionStackView_ && photoImageView_ && titleLabel_) {
        QBoxLayout& stack = *contentStackView_;
        // Four items give three spacers: after the top line, after the photo and after the title.
        // Only the first two are kept for configure.
        const QList<QSpacerItem*> spacers = spaceOut(stack, { topDescriptionStackView_.data(), itemOf(stack, photoImageView_),
                                                              itemOf(stack, titleLabel_), stack.itemAt(stack.count() - 1) });
        spacingAfterTop_ = spacers.value(0);
        spacingAfterPhoto_ = spacers.value(1);
    }
    if (bottomDescriptionStackView_ && commentsImageView_ && countCommentsLabel_ && lastCommentDateLabel_) {
        QBoxLayout& stack = *bottomDescriptionStackView_;
        const QList<QSpacerItem*> spacers = spaceOut(stack, { itemOf(stack, commentsImageView_), itemOf(stack, countCommentsLabel_),
                                                              itemOf(stack, lastCommentDateLabel_) });
        // The gap after the comments icon becomes a fixed 7 in place of the box's spacing; the
        // other gap keeps the box's spacing.
        if (!spacers.isEmpty())
            spacers.front()->changeSize(kSpacingAfterCommentsIcon, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    }
    if (moreButton_) {
        // The list is one Tab stop; the menu key on the row opens what this button does.
        moreButton_->setFocusPolicy(Qt::NoFocus);
        connect(moreButton_, &QAbstractButton::clicked, this, &TopicTableCell::moreButtonTapped);
    }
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
    isLastRow_ = isLast;
    if (separatorView_)
        separatorView_->setVisible(!isLast);
    // With a photo the two gaps are 12 and 8; without one they are 6 and 0, since the hidden photo
    // takes no space either.
    setSpacerHeight(spacingAfterTop_, model.avatarUrl ? kSpacingAbovePhoto : kSpacingWithoutPhoto);
    setSpacerHeight(spacingAfterPhoto_, model.avatarUrl ? kStackSpacing : 0);
    // The row forgets the sizes it measured for the last topic: a cell out of sight gets no
    // layout request, yet the table measures it for its new row at once.
    forgetMeasuredSizes(*this);
    updateGeometry();
    // Replaced on every configure, so a reused row reports only to its newest delegate.
    delegate_ = std::move(delegate);
}

QAbstractButton* TopicTableCell::moreButton() const
{
    return moreButton_;
}

void TopicTableCell::moreButtonTapped()
{
    // Sends the id of the topic last configured; nothing happens once the delegate is gone.
    if (auto delegate = delegate_.lock())
        delegate->moreButtonDidTapped(topicId_, moreButton_);
}

} // namespace vimble
