/*
 * Runs the topic screen: it wires the form's outlets, builds the message table with its data
 * source, input area and pull-to-refresh control, and forwards row, menu and button actions to the
 * output. Data flows one way: the output's view model publishes cell models, the current filter
 * and the topic, and each is observed on the UI scheduler to redraw rows, the header or the filter
 * state. Paging runs from the table's callbacks: rows being displayed and pushes at an end ask the
 * output for more at the paging edge, which is row 0 under newest and the last row otherwise, or
 * ask it to check for a gap above a row. olderAskedBelow_ limits the gap request for the oldest
 * row to one per row id and is cleared when the filter changes. viewDidLoad fixes the setup order,
 * since setupUI and binding read the outlets it connects first.
 */
#include "Presentation/TopicDetail/TopicDetailVC.h"

#include "Common/ViewExtensions.h"
#include "Platform/Animation/LayoutConstant.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/NavigationItem.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/ViewAlpha.h"
#include "Presentation/Common/PlaceholderTextView.h"
#include "Presentation/Common/ShakeButton.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Messages/MessageInputArea.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "Presentation/TopicDetail/TopicDetailStaticData.h"
#include "Presentation/TopicDetail/TopicDetailViewModel.h"
#include "Presentation/TopicDetail/TopicExpandedView.h"
#include "Resources/R.h"

#include <QAbstractButton>
#include <QMenu>

#include <algorithm>

namespace vimble {

// The context menu service may be null; viewDidLoad and contextMenuRequested both check it before
// use.
TopicDetailVC::TopicDetailVC(std::shared_ptr<TopicDetailViewOutput> output, QString nibName,
                             std::shared_ptr<MessageContextMenuService> messageContextMenuService)
    : BaseViewController(std::move(nibName))
    , output_(std::move(output))
    , messageContextMenuService_(std::move(messageContextMenuService))
{
}

TopicDetailVC::~TopicDetailVC()
{
    // The views go after this object: nothing of theirs may call back into it.
    if (tableView_)
        tableView_->setDelegate(nullptr);
    // The data source leaves its table before the table goes with the view.
    messagesDataSource_.reset();
}

// MARK: - Loading

void TopicDetailVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Outlets must be fetched before setupUI and binding, which read these pointers; each may be
    // null and is checked where it is used.
    connectOutlets();
    output_->viewDidLoad();
    // The service gets this controller only as a weak delegate, so it cannot keep the screen
    // alive.
    if (messageContextMenuService_)
        messageContextMenuService_->setDelegate(weakAs<MessageContextMenuServiceDelegate>());
    setupUI();
    binding();
    keepHeaderTextBelowTheBar();
}

void TopicDetailVC::focusFirstControl()
{
    // Does nothing when the form has no input text view.
    if (inputTextView_)
        inputTextView_->becomeFirstResponder();
}

void TopicDetailVC::connectOutlets()
{
    topicExpandedView_ = outlet<TopicExpandedView>(QStringLiteral("topicExpandedView"));
    tableView_ = outlet<TableView>(QStringLiteral("tableView"));
    inputTextView_ = outlet<PlaceholderTextView>(QStringLiteral("inputTextView"));
    sendButtonContainerStackView_ = outlet<QWidget>(QStringLiteral("sendButtonContainerStackView"));
    sendMessageButton_ = outlet<ShakeButton>(QStringLiteral("sendMessageButton"));
    editMessageView_ = outlet<QWidget>(QStringLiteral("editMessageView"));
    scrollToEditMessageButton_ = outlet<QAbstractButton>(QStringLiteral("scrollToEditMessageButton"));
    cancelEditMessageButton_ = outlet<QAbstractButton>(QStringLiteral("cancelEditMessageButton"));
}

void TopicDetailVC::setupUI()
{
    // The header reaches under the bar; the screen sets no title of its own.
    if (NavigationController* navigation = navigationController(); navigation && navigation->navigationBar())
        navigation->navigationBar()->setBackgroundColor(Qt::transparent);
    navigationItem().setLargeTitleDisplayMode(NavigationItem::LargeTitleDisplayMode::never);
    if (topicExpandedView_)
        topicExpandedViewHeight_ = &LayoutConstant::height(*topicExpandedView_, QStringLiteral("topicExpandedViewHeight"));
    configureExpandedNavigationView();
    setupTableView();
    setupInputArea();
}

void TopicDetailVC::setupInputArea()
{
    TopicDetailViewModel& model = output_->viewModel();
    // The input area's callbacks may run after this controller is gone; the guarded pointer then
    // makes them return no row or do nothing.
    QPointer<TopicDetailVC> self(this);
    inputArea_ = new MessageInputArea(
        MessageInputArea::Outlets { inputTextView_, sendButtonContainerStackView_, sendMessageButton_, editMessageView_,
                                    scrollToEditMessageButton_, cancelEditMessageButton_ },
        MessageInputArea::Settings { TopicDetailStaticData::maxSymbols, Constants::inputTextViewMinHeight,
                                     Constants::inputTextViewMaxHeight },
        MessageInputArea::Screen { model.inputText, model.messageInputViewMode, tableView_,
                                   [self](int row) {
                                       // Rows come from the data source's current snapshot in
                                       // section 0, so the input area sees what is on screen
                                       // rather than what the model holds.
                                       return self ? self->shownRow(IndexPath { 0, row })
                                                   : std::optional<MessageTableCellModel>();
                                   },
                                   [self] {
                                       if (self)
                                           self->output_->sendMessageButtonTapped();
                                   } },
        this);
}

void TopicDetailVC::setupTableView()
{
    if (!tableView_)
        return;
    TableView& table = *tableView_;
    table.setScheduler(UiEnvironment::scheduler());
    MessageTableCell::registerCells(table);
    refreshControl_ = new RefreshControl(&table);
    table.setRefreshControl(refreshControl_);
    // Pulling down goes through handleTopRefresh, which starts a user refresh of the current
    // filter.
    connect(refreshControl_, &RefreshControl::valueChanged, this, [this] { handleTopRefresh(); });
    TableView::refreshOnKeyWithin(*view(), [table = QPointer<TableView>(&table)] { return table.data(); });
    table.setContentInset(Constants::tableContentInsets);
    table.setEstimatedRowHeight(Constants::estimatedRowHeight);
    // startSpinner and stopSpinner do nothing without a background view, so one must be installed
    // here.
    table.setBackgroundView(new QWidget);
    table.setAllowsSelection(false);
    // Pages and gap fills that land above the rows being read must not push them away.
    table.setKeepsReadingPosition(true);
    // Cleared again in the destructor so the table cannot call back into a destroyed controller.
    table.setDelegate(this);

    QPointer<TopicDetailVC> self(this);
    messagesDataSource_ = std::make_unique<DataSource>(
        table, [self](TableView& tableView, const IndexPath& indexPath, const MessageTableCellModel& model) {
            // Each cell gets this controller as a weak delegate, or an empty one once the
            // controller is gone.
            return MessageTableCell::dequeue(tableView, indexPath, model,
                                             self ? self->weakAs<MessageTableCellDelegate>()
                                                  : std::weak_ptr<MessageTableCellDelegate>());
        });
    messagesDataSource_->setDefaultRowAnimation(RowAnimation::none);
}

void TopicDetailVC::binding()
{
    TopicDetailViewModel& model = output_->viewModel();
    QPointer<TopicDetailVC> self(this);
    Scheduler& scheduler = UiEnvironment::scheduler();
    if (inputArea_)
        inputArea_->bind(scheduler);
    // The subscriptions are stored in cancellables_, so they live only as long as this controller,
    // and each sink checks the guarded pointer first.
    model.messagesCellModels.publisher()
        .receiveOn(scheduler)
        .sink([self](const QList<MessageTableCellModel>& models) {
            if (self)
                self->applyMessagesData(models);
        })
        .store(cancellables_);
    model.currentFilter.publisher()
        .receiveOn(scheduler)
        .sink([self](FilterMessagesType filter) {
            if (self)
                self->filterChanged(filter);
        })
        .store(cancellables_);
    model.topic.publisher()
        .receiveOn(scheduler)
        .sink([self](const APITopic&) {
            if (self)
                self->configureExpandedNavigationView();
        })
        .store(cancellables_);
}

// MARK: - Rows

void TopicDetailVC::applyMessagesData(const QList<MessageTableCellModel>& models)
{
    if (!messagesDataSource_)
        return;
    // The whole list is replaced on every update: a single section holding all of the published
    // models in order.
    DataSource::Snapshot snapshot;
    snapshot.appendSections({ TopicsDetailTableSection::all });
    snapshot.appendItems(models);
    QPointer<TableView> table = tableView_;
    // The second argument is true only when there are rows. The completion makes the table visible
    // again after filterChanged has hidden it.
    messagesDataSource_->apply(snapshot, !models.isEmpty(), [table] {
        if (table)
            ViewAlpha::setAlpha(*table, 1);
    });
}

void TopicDetailVC::filterChanged(FilterMessagesType filter)
{
    // The old filter's rows go at once; the next list or stub brings the table back.
    if (tableView_ && topicExpandedView_)
        ViewAlpha::setAlpha(*tableView_, filter == topicExpandedView_->currentFilter() ? 1 : 0);
    if (topicExpandedView_)
        topicExpandedView_->setCurrentFilter(filter);
    // A new filter always starts with the header fully expanded.
    changeTopicExpandedHeight(Constants::maxExpandedViewHeight);
    // The new list has a different oldest row, so it must be allowed to ask for older messages
    // again.
    olderAskedBelow_.reset();
}

QList<MessageTableCellModel> TopicDetailVC::shownRows() const
{
    return messagesDataSource_ ? messagesDataSource_->snapshot().itemIdentifiers() : QList<MessageTableCellModel> {};
}

std::optional<MessageTableCellModel> TopicDetailVC::shownRow(const IndexPath& indexPath) const
{
    return messagesDataSource_ ? messagesDataSource_->itemIdentifier(indexPath) : std::nullopt;
}

int TopicDetailVC::heightForRow(TableView&, const IndexPath& indexPath)
{
    return MessageTableCell::heightForRow(shownRow(indexPath));
}

std::optional<int> TopicDetailVC::pagingEdgeRow() const
{
    // With no rows there is no edge and no paging. For example, with 30 rows the edge is row 0
    // under newest and row 29 otherwise.
    const int rows = tableView_ ? tableView_->numberOfRows(0) : 0;
    if (rows == 0)
        return std::nullopt;
    // Under newest the list grows at its top edge, elsewhere at its bottom edge.
    return *output_->viewModel().currentFilter == FilterMessagesType::newest ? 0 : rows - 1;
}

std::optional<int> TopicDetailVC::pagingEdgeRowInView() const
{
    const std::optional<int> row = pagingEdgeRow();
    // Returns no row when the edge row exists but is scrolled out of view.
    return row && tableView_->isRowInView(IndexPath { 0, *row }) ? row : std::nullopt;
}

void TopicDetailVC::willDisplay(TableView& tableView, TableViewCell&, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    const int limit = output_->limitMessages();
    const int halfPage = limit / 2;
    // The comparison with the optional succeeds only when an edge exists and this row is that
    // edge.
    if (row == pagingEdgeRow())
        output_->needLoadMoreMessages(row);
    // Example with a limit of 20, so halfPage is 10: displaying row 25 checks row 25 here, and the
    // check below also looks at row 35, half a page ahead. Row 9 is the first row that looks
    // ahead, to row 19.
    if (row > limit) {
        output_->validatePreviousMessage(row);
        // Under newest the oldest row's own check is what asks for the older messages.
        const bool newest = *output_->viewModel().currentFilter == FilterMessagesType::newest;
        const std::optional<MessageTableCellModel> shown = shownRow(indexPath);
        if (newest && row == tableView.numberOfRows(0) - 1 && shown)
            olderAskedBelow_ = shown->id;
    }
    if (row >= halfPage - 1)
        output_->validatePreviousMessage(row + halfPage);
}

void TopicDetailVC::pushedAtEnd(TableView& tableView, TableEnd end)
{
    const bool newest = *output_->viewModel().currentFilter == FilterMessagesType::newest;
    // True when the push is at the paging edge: the top under newest, or the bottom under any
    // other filter. Any other push goes on only under newest, where the bottom holds the oldest
    // rows.
    if ((end == TableEnd::top) == newest) {
        // Nothing else asks again while the edge row stays in view: after a short page's pause,
        // or a failed page.
        if (const std::optional<int> row = pagingEdgeRowInView())
            output_->needLoadMoreMessages(*row);
        return;
    }
    if (!newest)
        return;
    // Older messages come by filling in below the oldest row. The rows coming into view ask for
    // them, some from half a page ahead, and a jump to the end passes those by; once per oldest
    // row, as a fill is not gated and its rows take a moment to arrive.
    const IndexPath last { 0, tableView.numberOfRows(0) - 1 };
    // The oldest row counts only while it is actually in view.
    const std::optional<MessageTableCellModel> oldest = tableView.isRowInView(last) ? shownRow(last) : std::nullopt;
    // A gap fill is not gated, so a second push on the same oldest row would send the same request
    // again.
    if (!oldest || olderAskedBelow_ == oldest->id)
        return;
    olderAskedBelow_ = oldest->id;
    output_->validatePreviousMessage(last.row);
}

RefreshControl* TopicDetailVC::refreshControl() const
{
    return refreshControl_;
}

QMenu* TopicDetailVC::activeContextMenu() const
{
    return contextMenu_;
}

void TopicDetailVC::contextMenuRequested(TableView&, const IndexPath& indexPath, const QPoint& globalPosition)
{
    const std::optional<MessageTableCellModel> row = shownRow(indexPath);
    if (!row || !messageContextMenuService_ || !viewIfLoaded())
        return;
    // The menu's entries depend on the message id, on whether the message is the user's own and on
    // whether it has been reported; an empty menu shows nothing.
    const Menu menu = messageContextMenuService_->getUIMenu(row->id, row->isCurrentUserMessage, row->isReported);
    if (menu.isEmpty())
        return;
    // Only one context menu is open at a time.
    if (contextMenu_)
        contextMenu_->close();
    QMenu* popup = menu.makePopup(viewIfLoaded());
    // The popup deletes itself when it closes.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    contextMenu_ = popup;
    popup->popup(globalPosition);
}

void TopicDetailVC::performPrimaryActionForRow(TableView&, const IndexPath& indexPath)
{
    // Deleted messages do not open their replies.
    if (const std::optional<MessageTableCellModel> row = shownRow(indexPath); row && !row->isDeleted)
        commentButtonDidTapped(row->id);
}

void TopicDetailVC::performSecondaryActionForRow(TableView& tableView, const IndexPath& indexPath)
{
    // The like button takes no focus of its own: the list is one stop for Tab.
    auto* cell = qobject_cast<MessageTableCell*>(tableView.cellForRow(indexPath));
    // The like button is found through a dynamic property on the cell. Only a button that is
    // visible within the cell and enabled gets clicked.
    auto* like = cell ? cell->property("likeButton").value<QAbstractButton*>() : nullptr;
    if (like && like->isVisibleTo(cell) && like->isEnabled())
        like->click();
}

// MARK: - View input

void TopicDetailVC::present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion)
{
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void TopicDetailVC::stopRefreshing()
{
    if (refreshControl_)
        refreshControl_->endRefreshing();
}

void TopicDetailVC::scrollToTopMessage()
{
    if (tableView_)
        scrollToTop(*tableView_, false);
    QPointer<TopicDetailVC> self(this);
    // The header's height change is posted to a later turn of the UI scheduler instead of running
    // inside this call.
    UiEnvironment::scheduler().post([self] {
        if (self)
            self->changeTopicExpandedHeight(Constants::maxExpandedViewHeight);
    });
}

void TopicDetailVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                                 std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget*)
{
    // Without a table or its background view, the spinner request is ignored.
    if (!tableView_ || !tableView_->backgroundView())
        return;
    ActivityData::Options options;
    options.message = std::move(message);
    options.type = type;
    options.color = color;
    options.backgroundColor = backgroundColor;
    startAnimating(options, ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(), tableView_->backgroundView());
}

void TopicDetailVC::stopSpinner()
{
    if (!tableView_ || !tableView_->backgroundView())
        return;
    stopAnimating(ActivityIndicatorView::DEFAULT_FADE_OUT_ANIMATION(), tableView_->backgroundView());
}

void TopicDetailVC::hidePlaceholder()
{
    if (tableView_)
        hidePlaceholderView(*tableView_);
}

void TopicDetailVC::updateView(StubType type)
{
    if (!tableView_)
        return;
    // filterChanged may have hidden the table, so it is shown again before the stub appears. The
    // stub is inset by the height of the top bars.
    ViewAlpha::setAlpha(*tableView_, 1);
    StubView::showInside(*tableView_, EdgeInsets { topBarsHeight(*this), 0, 0, 0 }, StubModel(type, false), [] { });
}

void TopicDetailVC::updateButton(ShakeButtonState state, std::function<void()> completion)
{
    // The completion always runs, directly when the form has no send button.
    if (sendMessageButton_)
        sendMessageButton_->updateWithState(state, 0.0, std::move(completion));
    else if (completion)
        completion();
}

// MARK: - Row and menu callbacks

void TopicDetailVC::didTappedAction(ContextMenuActionType action, qint64 messageId)
{
    output_->didTappedMessageAction(action, messageId);
}

void TopicDetailVC::likeButtonDidTapped(qint64 id, bool isLiked)
{
    output_->likeButtonTapped(id, isLiked);
}

void TopicDetailVC::commentButtonDidTapped(qint64 id)
{
    // Its row is where the keys go on from once the replies are left, also after a click.
    const QList<MessageTableCellModel> rows = shownRows();
    // The row's index in the shown snapshot becomes the table's current row. An id that is not on
    // screen leaves the current row as it is.
    const auto opened = std::find_if(rows.cbegin(), rows.cend(), [id](const auto& row) { return row.id == id; });
    if (tableView_ && opened != rows.cend())
        tableView_->setCurrentRow(IndexPath { 0, int(opened - rows.cbegin()) });
    output_->commentButtonDidTapped(id);
}

void TopicDetailVC::handleTopRefresh()
{
    // A pull-to-refresh counts as a user refresh, so it passes true and always refreshes the
    // current filter.
    output_->needRefreshMessages(*output_->viewModel().currentFilter, true);
}

} // namespace vimble
