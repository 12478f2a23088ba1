#pragma once

#include "Platform/Ui/ImageView.h"
#include "Platform/Ui/TableViewCell.h"

// Complete types: the outlets are properties, which the layout loader sets by type.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <memory>
#include <optional>

namespace vimble {

class MessageTableCellDelegate;
struct MessageTableCellModel;
struct IndexPath;
class TableView;

/// The row of a message or reply; made from the layout "MessageTableCell", under the reuse
/// identifier of the same name. It shows what its model says and reports like and comment taps;
/// it decides nothing itself. Main thread.
class MessageTableCell : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(QWidget* containerView MEMBER containerView_)
    Q_PROPERTY(QWidget* messageView MEMBER messageView_)
    Q_PROPERTY(QWidget* avatarStackView MEMBER avatarStackView_)
    Q_PROPERTY(QWidget* actionsStackView MEMBER actionsStackView_)
    Q_PROPERTY(QWidget* avatarContentView MEMBER avatarContentView_)
    Q_PROPERTY(QLabel* authorInitialsLabel MEMBER authorInitialsLabel_)
    Q_PROPERTY(vimble::ImageView* avatarImageView MEMBER avatarImageView_)
    Q_PROPERTY(QLabel* authorNameLabel MEMBER authorNameLabel_)
    Q_PROPERTY(vimble::ImageView* starImageView MEMBER starImageView_)
    Q_PROPERTY(QLabel* messageTextView MEMBER messageTextView_)
    Q_PROPERTY(QLabel* dateLabel MEMBER dateLabel_)
    Q_PROPERTY(QAbstractButton* likeButton MEMBER likeButton_)
    Q_PROPERTY(QAbstractButton* commentsButton MEMBER commentsButton_)

public:
    struct Constants {
        /// The space below the actions row while it shows.
        static constexpr int containerViewDefaultBottomSpace = 14;
    };

    explicit MessageTableCell(QWidget* parent = nullptr);

    /// Readies `table` for message rows: this cell, and an empty one for deleted messages, which
    /// keep their place in a list as rows of no height.
    static void registerCells(TableView& table);
    /// The row of `model` from `table`'s pool, filled; an empty one for a deleted message.
    static TableViewCell* dequeue(TableView& table, const IndexPath& indexPath, const MessageTableCellModel& model,
                                  std::weak_ptr<MessageTableCellDelegate> delegate = {});
    /// The height of the row that shows `model`: none for a deleted message, else what it needs.
    static int heightForRow(const std::optional<MessageTableCellModel>& model);

    /// Fills the row. The like state and the two counts change only when the model has them, so
    /// a model without them keeps what the reused row showed.
    void configure(const MessageTableCellModel& model, std::weak_ptr<MessageTableCellDelegate> delegate = {});

    /// The message bubble, the part of the row a menu belongs to.
    QWidget* messageView() const { return messageView_; }

    Q_INVOKABLE void awakeFromNib();

private:
    void likeButtonTapped();
    void commentButtonTapped();

    QPointer<QWidget> containerView_;
    QPointer<QWidget> messageView_;
    QPointer<QWidget> avatarStackView_;
    QPointer<QWidget> actionsStackView_;
    QPointer<QWidget> avatarContentView_;
    QPointer<QLabel> authorInitialsLabel_;
    QPointer<ImageView> avatarImageView_;
    QPointer<QLabel> authorNameLabel_;
    QPointer<ImageView> starImageView_;
    QPointer<QLabel> messageTextView_;
    QPointer<QLabel> dateLabel_;
    QPointer<QAbstractButton> likeButton_;
    QPointer<QAbstractButton> commentsButton_;

    std::weak_ptr<MessageTableCellDelegate> delegate_;
    qint64 messageId_ = 0;
    /// The like state the row last showed.
    bool isLiked_ = false;
    /// The name's colour as the layout drew it, for names not written by the topic's author.
    QPalette authorNamePalette_;
};

} // namespace vimble
