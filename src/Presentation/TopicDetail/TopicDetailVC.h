#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Ui/EdgeInsets.h"
#include "Platform/Ui/TableViewDelegate.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Messages/MessageContextMenuServiceDelegate.h"
#include "Presentation/Messages/MessageTableCellDelegate.h"
#include "Presentation/Messages/MessageTableCellModel.h"
#include "Presentation/Messages/TopicsDetailTableSection.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/TopicDetail/TopicDetailViewInput.h"
#include "Presentation/TopicDetail/TopicDetailViewOutput.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Presentation/TopicDetail/TopicExpandedViewDelegate.h"

#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class QAbstractButton;
class QMenu;

namespace vimble {

class LayoutConstant;
class MessageContextMenuService;
class MessageInputArea;
class RefreshControl;
class TableView;

/// The thread of one topic: the collapsing topic header with its filters, the message rows and
/// the input bar with its edit panel, docked at the bottom. It decides nothing: user events go to
/// the core it owns, and it shows the core's view model, whose values it takes on a later turn of
/// the main loop. The rows' heights, paging triggers and menus follow the rows the table shows,
/// which can be older than the view model's newest list.
///
/// Desktop forms: Ctrl+Enter sends and Enter breaks the line; Ctrl+Home expands the header and
/// scrolls to the first row; a right click or a held press opens a row's menu at the pointer, the
/// menu key at the current row, and Enter on that row opens its replies.
class TopicDetailVC final : public BaseViewController,
                            public TopicDetailViewInput,
                            public TableViewDelegate,
                            public TopicExpandedViewDelegate,
                            public MessageContextMenuServiceDelegate,
                            public MessageTableCellDelegate {
    Q_OBJECT

public:
    using DataSource = TableViewDiffableDataSource<TopicsDetailTableSection, MessageTableCellModel>;
    using Completion = ViewController::Completion;

    struct Constants {
        static constexpr qreal minExpandedViewHeight = 92.0;
        static constexpr qreal maxExpandedViewHeight = 229.0;
        static constexpr EdgeInsets tableContentInsets { 20, 0, 10, 0 };
        static constexpr int estimatedRowHeight = 600;
        static constexpr qreal inputTextViewMaxHeight = 100.0;
        static constexpr qreal inputTextViewMinHeight = 34.0;
        /// The header springs to a new height over this long.
        static constexpr std::chrono::milliseconds headerAnimationDuration { 500 };
        /// A drag moves the header by this part of the whole drag so far.
        static constexpr qreal headerDragFactor = 1.0 / 20.0;
        /// Room between the bar over the header and the header's text.
        static constexpr int headerTopSpacing = 4;
    };

    TopicDetailVC(std::shared_ptr<TopicDetailViewOutput> output, QString nibName,
                  std::shared_ptr<MessageContextMenuService> messageContextMenuService);
    ~TopicDetailVC() override;

    TopicDetailViewOutput& output() const { return *output_; }

    // TopicDetailViewInput
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) override;
    void stopRefreshing() override;
    void scrollToTopMessage() override;
    std::optional<int> pagingEdgeRowInView() const override;
    using ReloadableView::startSpinner;
    /// The list's spinner, in the table's background.
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor,
                      QWidget* specificView) override;
    void stopSpinner() override;
    void hidePlaceholder() override;
    void updateView(StubType type) override;
    void updateButton(ShakeButtonState state, std::function<void()> completion) override;

    // TableViewDelegate
    int heightForRow(TableView& tableView, const IndexPath& indexPath) override;
    void willDisplay(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) override;
    void contextMenuRequested(TableView& tableView, const IndexPath& indexPath, const QPoint& globalPosition) override;
    /// Enter on a message opens its replies, as its comment button does.
    void performPrimaryActionForRow(TableView& tableView, const IndexPath& indexPath) override;
    /// Space likes or unlikes the current message, as its like button does.
    void performSecondaryActionForRow(TableView& tableView, const IndexPath& indexPath) override;
    void didScroll(TableView& tableView) override;
    void didEndDragging(TableView& tableView, bool willDecelerate) override;
    /// At the end where the list grows, the next page is asked for again; under newest, at the
    /// bottom, the messages before the oldest row.
    void pushedAtEnd(TableView& tableView, TableEnd end) override;

    // TopicExpandedViewDelegate
    void filterButtonDidTapped(FilterMessagesType filter) override;
    // MessageContextMenuServiceDelegate
    void didTappedAction(ContextMenuActionType action, qint64 messageId) override;
    // MessageTableCellDelegate
    void likeButtonDidTapped(qint64 id, bool isLiked) override;
    void commentButtonDidTapped(qint64 id) override;

    /// Springs the header to `height` on a later turn.
    void changeTopicExpandedHeight(qreal height);
    /// The header's height, as last asked for.
    qreal topicExpandedHeight() const { return topicExpandedHeight_; }
    /// Whether scrolling may move the header: the list would still overflow with the header
    /// collapsed, and it is not at its end.
    bool canAnimateHeader(const TableView& tableView) const;

    TableView* tableView() const { return tableView_; }
    TopicExpandedView* topicExpandedView() const { return topicExpandedView_; }
    PlaceholderTextView* inputTextView() const { return inputTextView_; }
    ShakeButton* sendMessageButton() const { return sendMessageButton_; }
    QWidget* sendButtonContainerStackView() const { return sendButtonContainerStackView_; }
    QWidget* editMessageView() const { return editMessageView_; }
    RefreshControl* refreshControl() const;
    /// The row menu on screen, if one is open.
    QMenu* activeContextMenu() const;
    /// The rows the table shows now.
    QList<MessageTableCellModel> shownRows() const;

protected:
    void viewDidLoad() override;
    /// The input takes the focus: a person opens a conversation to read and to write.
    void focusFirstControl() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set-up and bindings.
    void connectOutlets();
    void setupUI();
    void setupTableView();
    void binding();
    void applyMessagesData(const QList<MessageTableCellModel>& models);
    void filterChanged(FilterMessagesType filter);
    std::optional<MessageTableCellModel> shownRow(const IndexPath& indexPath) const;
    /// The row whose coming into view asks for the next page; none in an empty list.
    std::optional<int> pagingEdgeRow() const;
    template <class Delegate>
    std::weak_ptr<Delegate> weakAs();

    // Header.
    void configureExpandedNavigationView();
    void keepHeaderTextBelowTheBar();
    bool onBottom() const;
    void statusBarTapped();

    void setupInputArea();
    void handleTopRefresh();

    std::shared_ptr<TopicDetailViewOutput> output_;
    std::shared_ptr<MessageContextMenuService> messageContextMenuService_;

    QPointer<TopicExpandedView> topicExpandedView_;
    QPointer<TableView> tableView_;
    QPointer<PlaceholderTextView> inputTextView_;
    QPointer<QWidget> sendButtonContainerStackView_;
    QPointer<ShakeButton> sendMessageButton_;
    QPointer<QWidget> editMessageView_;
    QPointer<QAbstractButton> scrollToEditMessageButton_;
    QPointer<QAbstractButton> cancelEditMessageButton_;
    QPointer<LayoutConstant> topicExpandedViewHeight_;
    QPointer<RefreshControl> refreshControl_;
    QPointer<QMenu> contextMenu_;

    qreal topicExpandedHeight_ = Constants::maxExpandedViewHeight;
    qreal panPreviousScrollOffset_ = 0;
    /// Under newest, the oldest row whose older messages were last asked for, by its message.
    std::optional<qint64> olderAskedBelow_;
    QPointer<MessageInputArea> inputArea_;
    std::unique_ptr<DataSource> messagesDataSource_;
    CancellableBag cancellables_;
};

// In the header: both halves of the screen's sources use it, and they need not share a batch.
template <class Delegate>
std::weak_ptr<Delegate> TopicDetailVC::weakAs()
{
    std::shared_ptr<ViewController> self = weak_from_this().lock();
    if (!self)
        return {};
    return std::shared_ptr<Delegate>(self, static_cast<Delegate*>(this));
}

} // namespace vimble
