/*
 * Drives the replies screen. On load it informs the output, registers itself as the menu service's
 * delegate, builds the header, the table and the input area, then subscribes to the view model's
 * rows and state on the UI scheduler. Each row list replaces the whole snapshot of a
 * single-section diffable data source, and `item(row)` reads back from that snapshot, so paging,
 * gap checks, heights and menus all use what the table shows. User actions and delegate callbacks
 * are forwarded to `RepliesViewOutput`. Closures capture a `QPointer` to the controller, so
 * callbacks arriving after destruction do nothing.
 */
#include "Presentation/Replies/RepliesVC.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/NavigationBar.h"
#include "Platform/Ui/NavigationController.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/StubModel.h"
#include "Presentation/Messages/MessageContextMenuService.h"
#include "Presentation/Messages/MessageInputArea.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "Presentation/Replies/RepliesNavigationViewModel.h"
#include "Presentation/Replies/RepliesStaticData.h"
#include "Presentation/Replies/RepliesViewModel.h"
#include "Presentation/Replies/RepliesViewOutput.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QMenu>

namespace vimble {

RepliesVC::RepliesVC(std::shared_ptr<RepliesViewOutput> output, QString nibName,
                     std::shared_ptr<MessageContextMenuService> messageContextMenuService)
    : BaseViewController(std::move(nibName))
    , output_(std::move(output))
    , messageContextMenuService_(std::move(messageContextMenuService))
{
}

RepliesVC::~RepliesVC()
{
    // The subscriptions and the data source go before the widgets they write to.
    cancellables_.clear();
    messagesDataSource_.reset();
}

void RepliesVC::present(std::shared_ptr<ViewController> viewController, bool animated,
                        std::function<void()> completion)
{
    // The qualified call picks `ViewController`'s version directly rather than any override in
    // between.
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void RepliesVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The output hears of the load before the UI is built, so `setupUI` and `binding` read a view
    // model it has already prepared.
    output_->viewDidLoad();
    // A desktop's input stays docked: there are no keyboard frames to follow.
    messageContextMenuService_->setDelegate(std::static_pointer_cast<RepliesVC>(shared_from_this()));
    // `binding` must come after `setupUI`: it binds `inputArea_` and feeds the data source, both
    // of which `setupUI` creates.
    setupUI();
    binding();
}

void RepliesVC::focusFirstControl()
{
    if (inputTextView_)
        inputTextView_->becomeFirstResponder();
}

void RepliesVC::setupUI()
{
    // A transparent bar lets the gradient header drawn behind it show through.
    if (NavigationController* navigation = navigationController())
        navigation->navigationBar()->setBackgroundColor(Qt::transparent);
    setupNavigationImageView();
    setupTableView();
    setupInputArea();
}

void RepliesVC::setupInputArea()
{
    RepliesViewModel& model = output_->viewModel();
    // The row and send callbacks may outlive the controller; through the guarded pointer they
    // return no item or do nothing.
    const QPointer<RepliesVC> self(this);
    // Row 0, the parent, stays where it is; a reply is followed by its id.
    inputArea_ = new MessageInputArea(
        MessageInputArea::Outlets { inputTextView_, sendButtonContainerStackView_, sendMessageButton_, editMessageView_,
                                    scrollToEditMessageButton_, cancelEditMessageButton_ },
        MessageInputArea::Settings { RepliesStaticData::maxSymbols, Constants::inputTextViewMinHeight,
                                     Constants::inputTextViewMaxHeight, 1 },
        MessageInputArea::Screen { model.inputText, model.messageInputViewMode, tableView_,
                                   [self](int row) { return self ? self->item(row) : std::nullopt; },
                                   [self] {
                                       if (self)
                                           self->output_->sendMessageButtonTapped();
                                   } },
        this);
}

std::optional<int> RepliesVC::editMessageIndex() const
{
    // None also when the input area was never created.
    return inputArea_ ? inputArea_->editMessageIndex() : std::nullopt;
}

void RepliesVC::sendMessageButtonTapped()
{
    if (inputArea_)
        inputArea_->sendMessageButtonTapped();
}

void RepliesVC::scrollToEditMessageButtonTapped()
{
    if (inputArea_)
        inputArea_->scrollToEditMessageButtonTapped();
}

void RepliesVC::cancelEditMessageButtonTapped()
{
    if (inputArea_)
        inputArea_->cancelEditMessageButtonTapped();
}

void RepliesVC::setupNavigationImageView()
{
    // A topic without an avatar URL yields a model with no image, so the header shows only the
    // gradient.
    if (navigationImageView_)
        navigationImageView_->configure(RepliesNavigationViewModel { output_->viewModel().topic.avatarUrl });
}

void RepliesVC::setupTableView()
{
    // Without a table there is no data source either, so `item` returns none and `applyTableData`
    // returns early.
    if (!tableView_)
        return;
    MessageTableCell::registerCells(*tableView_);
    refreshControl_ = new RefreshControl(view());
    tableView_->setRefreshControl(refreshControl_);
    // A pull on the refresh control reaches `handleTopRefresh`, which asks the output to refresh;
    // `stopRefreshing` ends it later.
    connect(refreshControl_, &RefreshControl::valueChanged, this, &RepliesVC::handleTopRefresh);
    // The guarded pointer makes the lambda yield null once the table is gone.
    TableView::refreshOnKeyWithin(*view(), [table = tableView_] { return table.data(); });
    tableView_->setContentInset(Constants::tableContentInsets);
    tableView_->setEstimatedRowHeight(Constants::estimatedRowHeight);
    // This background view is where `startSpinner` and `stopSpinner` place the activity indicator.
    tableView_->setBackgroundView(new QWidget);
    // Replies filled in above, and the parent row redrawn with a new count, must not push the
    // replies being read away.
    tableView_->setKeepsReadingPosition(true);
    tableView_->setDelegate(this);
    // Each row is made from the item the table hands over, which is what the table shows; its
    // like and comment taps go nowhere on this screen.
    messagesDataSource_ = std::make_unique<DataSource>(
        *tableView_, [](TableView& table, const IndexPath& indexPath, const MessageTableCellModel& model) {
            return MessageTableCell::dequeue(table, indexPath, model);
        });
    messagesDataSource_->setDefaultRowAnimation(RowAnimation::none);
    // An empty, unanimated snapshot gives the table its single section before the first rows
    // arrive.
    applyTableData({}, false);
}

void RepliesVC::binding()
{
    RepliesViewModel& model = output_->viewModel();
    Scheduler& main = UiEnvironment::scheduler();
    const QPointer<RepliesVC> self(this);
    if (inputArea_)
        inputArea_->bind(main);
    // Each emission replaces the whole snapshot with animation; rows are applied on the UI
    // scheduler.
    model.cellModels.publisher()
        .receiveOn(main)
        .sink([self](const QList<MessageTableCellModel>& rows) {
            if (self)
                self->applyTableData(rows, true);
        })
        .store(cancellables_);
    model.state.publisher()
        .receiveOn(main)
        .sink([self](RepliesViewModel::ViewState state) {
            if (!self)
                return;
            // Only the loading state shows the spinner; every other state hides it.
            if (state == RepliesViewModel::ViewState::loading)
                self->startSpinner();
            else
                self->stopSpinner();
        })
        .store(cancellables_);
}

void RepliesVC::applyTableData(const QList<MessageTableCellModel>& source, bool animate)
{
    if (!messagesDataSource_)
        return;
    DataSource::Snapshot snapshot;
    // The only section; `item` therefore always reads section 0.
    snapshot.appendSections({ TopicsDetailTableSection::all });
    snapshot.appendItems(source);
    messagesDataSource_->apply(snapshot, animate);
}

QList<MessageTableCellModel> RepliesVC::shownRows() const
{
    return messagesDataSource_ ? messagesDataSource_->snapshot().itemIdentifiers() : QList<MessageTableCellModel> {};
}

std::optional<MessageTableCellModel> RepliesVC::item(int row) const
{
    if (!messagesDataSource_)
        return std::nullopt;
    // Section 0 is the single section that `applyTableData` appends.
    return messagesDataSource_->itemIdentifier(IndexPath { 0, row });
}

void RepliesVC::handleTopRefresh()
{
    output_->needRefreshMessages(true);
}

void RepliesVC::stopRefreshing()
{
    if (refreshControl_)
        refreshControl_->endRefreshing();
}

void RepliesVC::scrollToBottomMessage()
{
    const QPointer<RepliesVC> self(this);
    // Posted so the row count is read on a later turn of the UI scheduler, not inside the caller's
    // turn.
    UiEnvironment::scheduler().post([self] {
        if (!self || !self->tableView_)
            return;
        const int last = self->tableView_->numberOfRows(0) - 1;
        scrollToIndexPath(*self->tableView_, IndexPath { 0, last }, false, TableView::ScrollPosition::bottom);
    });
}

void RepliesVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                             std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget*)
{
    // Always behind the rows, whatever view the caller named.
    if (!tableView_)
        return;
    // Options not given stay at the indicator's defaults.
    ActivityData::Options options;
    options.message = std::move(message);
    options.type = type;
    options.color = color;
    options.backgroundColor = backgroundColor;
    startAnimating(options, ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(), tableView_->backgroundView());
}

void RepliesVC::stopSpinner()
{
    // Stops the indicator on the same background view it was started on.
    if (tableView_)
        stopAnimating({}, tableView_->backgroundView());
}

void RepliesVC::hidePlaceholder()
{
    if (tableView_)
        hidePlaceholderView(*tableView_);
}

void RepliesVC::updateView(StubType type)
{
    // Inside the table, which takes the wheel over it; the table starts below the header.
    if (tableView_)
        showPlaceholderViewInside(*this, *tableView_, EdgeInsets {}, StubModel(type, false));
}

void RepliesVC::updateButton(ShakeButtonState state, std::function<void()> completion)
{
    // The completion still runs without a button, so a caller waiting on it is not left hanging.
    if (!sendMessageButton_) {
        if (completion)
            completion();
        return;
    }
    sendMessageButton_->updateWithState(state, 0.0, std::move(completion));
}

void RepliesVC::didTappedAction(ContextMenuActionType action, qint64 messageId)
{
    // `menuRow_` was stored when the menu opened, so the output learns which row the action came
    // from.
    output_->didTappedMessageAction(action, messageId, menuRow_);
}

int RepliesVC::heightForRow(TableView&, const IndexPath& indexPath)
{
    // Heights come from the table's own item; a row without an item is passed as none.
    return MessageTableCell::heightForRow(item(indexPath.row));
}

void RepliesVC::willDisplay(TableView& tableView, TableViewCell&, const IndexPath& indexPath)
{
    // Paging and gap checks run ahead of and behind the rows coming into view.
    const int row = indexPath.row;
    if (row == 0)
        return;
    // Example: a page size of 20 gives half 10. Row 9 checks row 19 after it; row 20 checks before
    // itself and row 30 after; row 30 also checks row 20 before. Integer division makes a page
    // size of 21 give a half of 10 as well.
    const int pageSize = output_->limitReplies();
    const int half = pageSize / 2;
    const int last = tableView.numberOfRows(0) - 1;
    // Reaching the last row asks for the next page from that index.
    if (row == last)
        output_->needLoadMoreMessages(last);
    if (row >= pageSize)
        output_->validatePreviousMessage(row, MessagePaginationDirection::before);
    if (row >= half - 1)
        output_->validatePreviousMessage(row + half, MessagePaginationDirection::after);
    if (row >= pageSize + half)
        output_->validatePreviousMessage(row - half, MessagePaginationDirection::before);
}

std::optional<int> RepliesVC::pagingEdgeRowInView() const
{
    // With no table, last is -1; with only the parent row it is 0. Either fails `last > 0`, which
    // also keeps `tableView_` from being dereferenced when null.
    const int last = tableView_ ? tableView_->numberOfRows(0) - 1 : -1;
    // Row 0 is the replied message: replies page from row 1 on.
    return last > 0 && tableView_->isRowInView(IndexPath { 0, last }) ? std::optional<int>(last) : std::nullopt;
}

void RepliesVC::pushedAtEnd(TableView&, TableEnd end)
{
    // Nothing else asks again while the last row stays in view: after a short page's pause, or a
    // failed page.
    if (end != TableEnd::bottom)
        return;
    // Only the bottom end pages, and only while the last reply row is actually in view.
    if (const std::optional<int> row = pagingEdgeRowInView())
        output_->needLoadMoreMessages(*row);
}

bool RepliesVC::rowsMissingAfter(TableView&, const IndexPath& indexPath)
{
    // Asked of the rows the table shows, which may trail the core's by a turn. Row 0 is the
    // replied message, before the first reply.
    const std::optional<MessageTableCellModel> below = item(indexPath.row + 1);
    const std::optional<qint64> previous = below ? output_->previousReplyId(below->id) : std::nullopt;
    if (!previous || *previous == 0)
        return false;
    // For row 0 there is no reply above, so any nonzero previous id of the first reply counts as a
    // gap.
    const std::optional<MessageTableCellModel> above = indexPath.row > 0 ? item(indexPath.row) : std::nullopt;
    return !above || above->id != *previous;
}

void RepliesVC::pushedAtGap(TableView&, const IndexPath& indexPath, TableEnd end)
{
    // Going down, the rows right after the last one read; above the first reply only the reply
    // itself has anything to page from.
    const bool down = end == TableEnd::bottom;
    // Example: pushed down at row 5 checks row 6 after it; pushed down at row 0 checks row 1
    // before it; pushed up at row 5 checks row 5 before it.
    const int below = down ? indexPath.row + 1 : indexPath.row;
    output_->validatePreviousMessage(below, down && indexPath.row > 0 ? MessagePaginationDirection::after
                                                                      : MessagePaginationDirection::before);
}

std::optional<Menu> RepliesVC::contextMenu(int row)
{
    const std::optional<MessageTableCellModel> model = item(row);
    // A deleted reply is a row of no height: nothing to offer.
    if (!model || model->isDeleted)
        return std::nullopt;
    // The fourth argument is whether this is row 0, the replied message.
    return messageContextMenuService_->getUIMenu(model->id, model->isCurrentUserMessage, model->isReported, row == 0,
                                                 true);
}

void RepliesVC::contextMenuRequested(TableView& tableView, const IndexPath& indexPath, const QPoint& globalPosition)
{
    const std::optional<Menu> menu = contextMenu(indexPath.row);
    // An empty menu opens nothing and leaves `menuRow_` as it was.
    if (!menu || menu->isEmpty())
        return;
    // Stored before the popup opens, so any action chosen from it reports this row.
    menuRow_ = indexPath.row;
    QMenu* popup = menu->makePopup(&tableView);
    // The popup deletes itself when it closes, so repeated menus do not pile up under the table.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->popup(globalPosition);
}

} // namespace vimble
