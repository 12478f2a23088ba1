#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Ui/EdgeInsets.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/TableViewDelegate.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Presentation/Common/ActivityIndicatorViewable.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Messages/MessageContextMenuServiceDelegate.h"
#include "Presentation/Messages/MessageTableCellModel.h"
#include "Presentation/Messages/TopicsDetailTableSection.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/Replies/RepliesNavigationView.h"
#include "Presentation/Replies/RepliesViewInput.h"

// Complete types above and here: the outlets are properties, which the layout loader sets by type.
#include <QAbstractButton>
#include <QPointer>

#include <memory>
#include <optional>

namespace vimble {

class MessageContextMenuService;
class MessageInputArea;
class RepliesViewOutput;

/// The replies screen: the parent message and its replies in a table, and the docked input that
/// writes a reply or edits one. It shows what the core's view model holds and tells the core what
/// the user does; it decides only looks and when rows ask for paging and gap checks. Rows are
/// read from the table's own items, never from a list that may already be ahead of the table.
/// Ctrl+Enter sends while the send button shows and is not busy; a right click or a held press on
/// a row opens its menu, and a deleted (hidden) row has none. Made only by the replies composer.
class RepliesVC final : public BaseViewController,
                        public RepliesViewInput,
                        public MessageContextMenuServiceDelegate,
                        public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(vimble::RepliesNavigationView* navigationImageView MEMBER navigationImageView_)
    Q_PROPERTY(vimble::TableView* tableView MEMBER tableView_)
    Q_PROPERTY(QWidget* inputContainerStackView MEMBER inputContainerStackView_)
    Q_PROPERTY(vimble::PlaceholderTextView* inputTextView MEMBER inputTextView_)
    Q_PROPERTY(QWidget* sendButtonContainerStackView MEMBER sendButtonContainerStackView_)
    Q_PROPERTY(vimble::ShakeButton* sendMessageButton MEMBER sendMessageButton_)
    Q_PROPERTY(QWidget* editMessageView MEMBER editMessageView_)
    Q_PROPERTY(QAbstractButton* scrollToEditMessageButton MEMBER scrollToEditMessageButton_)
    Q_PROPERTY(QAbstractButton* cancelEditMessageButton MEMBER cancelEditMessageButton_)

public:
    struct Constants {
        static constexpr EdgeInsets tableContentInsets { 14, 0, 10, 0 };
        static constexpr int estimatedRowHeight = 1;
        static constexpr int inputTextViewMaxHeight = 100;
        static constexpr int inputTextViewMinHeight = 34;
    };
    using DataSource = TableViewDiffableDataSource<TopicsDetailTableSection, MessageTableCellModel>;

    RepliesVC(std::shared_ptr<RepliesViewOutput> output, QString nibName,
              std::shared_ptr<MessageContextMenuService> messageContextMenuService);
    ~RepliesVC() override;

    RepliesViewOutput& output() const { return *output_; }
    TableView* tableView() const { return tableView_; }
    /// The rows the table shows now.
    QList<MessageTableCellModel> shownRows() const;
    PlaceholderTextView* inputTextView() const { return inputTextView_; }
    ShakeButton* sendMessageButton() const { return sendMessageButton_; }
    QWidget* sendButtonContainerStackView() const { return sendButtonContainerStackView_; }
    QWidget* editMessageView() const { return editMessageView_; }
    RepliesNavigationView* navigationImageView() const { return navigationImageView_; }
    RefreshControl* refreshControl() const { return refreshControl_; }
    /// The row whose message the input edits, as it stood when the edit began; none in new mode.
    std::optional<int> editMessageIndex() const;
    /// The menu of `row`, as a right click on it shows it; none for a row without a menu.
    std::optional<Menu> contextMenu(int row);

    // Presentable
    void present(std::shared_ptr<ViewController> viewController, bool animated,
                 std::function<void()> completion) override;

    // RepliesViewInput
    void stopRefreshing() override;
    void scrollToBottomMessage() override;
    std::optional<int> pagingEdgeRowInView() const override;
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor,
                      QWidget* specificView) override;
    using ReloadableView::startSpinner;
    void stopSpinner() override;
    void hidePlaceholder() override;
    void updateView(StubType type) override;
    void updateButton(ShakeButtonState state, std::function<void()> completion) override;

    // MessageContextMenuServiceDelegate
    void didTappedAction(ContextMenuActionType action, qint64 messageId) override;

    // TableViewDelegate
    int heightForRow(TableView& tableView, const IndexPath& indexPath) override;
    void willDisplay(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) override;
    /// At the bottom, the next page is asked for again.
    void pushedAtEnd(TableView& tableView, TableEnd end) override;
    /// Replies still to come between two rows hold the keys; a key held there asks for them again.
    bool rowsMissingAfter(TableView& tableView, const IndexPath& indexPath) override;
    void pushedAtGap(TableView& tableView, const IndexPath& indexPath, TableEnd end) override;
    void contextMenuRequested(TableView& tableView, const IndexPath& indexPath, const QPoint& globalPosition) override;

    // Actions of the input area.
    void sendMessageButtonTapped();
    void scrollToEditMessageButtonTapped();
    void cancelEditMessageButtonTapped();

protected:
    void viewDidLoad() override;
    /// The input takes the focus: a person opens a conversation to read and to write.
    void focusFirstControl() override;

private:
    void setupUI();
    void binding();
    void setupNavigationImageView();
    void setupTableView();
    void applyTableData(const QList<MessageTableCellModel>& source, bool animate = true);
    std::optional<MessageTableCellModel> item(int row) const;
    void handleTopRefresh();

    void setupInputArea();

    std::shared_ptr<RepliesViewOutput> output_;
    std::shared_ptr<MessageContextMenuService> messageContextMenuService_;

    QPointer<RepliesNavigationView> navigationImageView_;
    QPointer<TableView> tableView_;
    QPointer<QWidget> inputContainerStackView_;
    QPointer<PlaceholderTextView> inputTextView_;
    QPointer<QWidget> sendButtonContainerStackView_;
    QPointer<ShakeButton> sendMessageButton_;
    QPointer<QWidget> editMessageView_;
    QPointer<QAbstractButton> scrollToEditMessageButton_;
    QPointer<QAbstractButton> cancelEditMessageButton_;

    QPointer<RefreshControl> refreshControl_;
    std::unique_ptr<DataSource> messagesDataSource_;
    QPointer<MessageInputArea> inputArea_;
    CancellableBag cancellables_;

    /// The row of the menu on screen: messages and replies count their ids apart.
    int menuRow_ = -1;
};

} // namespace vimble
