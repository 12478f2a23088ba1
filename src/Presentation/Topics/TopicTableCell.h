#pragma once

#include "Platform/Ui/TableViewCell.h"
#include "Presentation/TopicRecords/TopicTableCellModel.h"

#include <QPointer>

#include <memory>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QSpacerItem;

namespace vimble {

class ImageView;
class TopicTableCellDelegate;

/// One row of a topics list; made from the layout "TopicTableCell", under the reuse identifier of
/// the same name. Every text from the service or a user is shown as plain text.
class TopicTableCell : public TableViewCell {
    Q_OBJECT

public:
    explicit TopicTableCell(QWidget* parent = nullptr);
    ~TopicTableCell() override;

    /// A row from its layout, ready for `configure`.
    static TopicTableCell* make();

    /// Connects the layout's parts once they are loaded.
    void awakeFromNib();
    /// Shows `model`; everything of an earlier topic goes. The delegate is held weakly.
    void configure(const TopicTableCellModel& model, bool isLast, std::weak_ptr<TopicTableCellDelegate> delegate);

    qint64 topicId() const { return topicId_; }
    /// Whether it was last configured as the list's last row, which has no line under it.
    bool isLastRow() const { return isLastRow_; }
    QAbstractButton* moreButton() const;

private:
    void moreButtonTapped();

    // Stacks the row never hides are plain layouts: a widget for each would cost every row.
    QPointer<QBoxLayout> contentStackView_;
    QPointer<QBoxLayout> topDescriptionStackView_;
    QPointer<QBoxLayout> bottomDescriptionStackView_;
    QPointer<QWidget> newTopicStackView_;
    QPointer<QLabel> authorNameLabel_;
    QPointer<QLabel> createdAtLabel_;
    QPointer<ImageView> photoImageView_;
    QPointer<QLabel> titleLabel_;
    QPointer<ImageView> commentsImageView_;
    QPointer<QLabel> countCommentsLabel_;
    QPointer<QLabel> lastCommentDateLabel_;
    QPointer<QWidget> separatorView_;
    QPointer<QAbstractButton> moreButton_;
    QSpacerItem* spacingAfterTop_ = nullptr;
    QSpacerItem* spacingAfterPhoto_ = nullptr;
    std::weak_ptr<TopicTableCellDelegate> delegate_;
    qint64 topicId_ = 0;
    bool isLastRow_ = false;
};

} // namespace vimble
