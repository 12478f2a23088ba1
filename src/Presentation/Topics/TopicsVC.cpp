/*
 * Shows the topics screen: two tables, "all" and "subscribed", switched by a segmented control so
 * that only the selected one is visible. Each table has its own refresh control, data source and
 * background spinner. binding subscribes to the view model's cell models, state and user state.
 * Each new list is applied as a snapshot, after which the visible rows' last-row flag is corrected
 * and the spinners are recomputed. Pull-to-refresh, last-row display, pushing at the bottom,
 * selection, the context menu and the create button all go to output_. viewDidLoad looks up the
 * outlets before binding and setupUI, because both of them read the outlets.
 */
#include "Presentation/Topics/TopicsVC.h"

#include "Common/AccentColor.h"
#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/SharedAs.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/SegmentedControl.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/Toolbar.h"
#include "Platform/Ui/ToolbarButton.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Presentation/Common/ActivityIndicatorView.h"
#include "Presentation/Navigation/ViewControllerExtensions.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Presentation/Topics/TopicsViewModel.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QAction>

namespace vimble {

TopicsVC::TopicsVC(std::shared_ptr<TopicsViewOutput> output, QString nibName)
    : BaseViewController(std::move(nibName))
    , output_(std::move(output))
{
}

TopicsVC::~TopicsVC()
{
    // The data sources leave their tables before the tables go with the view.
    allTopicsDataSource_.reset();
    subTopicsDataSource_.reset();
}

void TopicsVC::present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion)
{
    ViewController::present(std::move(viewController), animated, std::move(completion));
}

void TopicsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    newTopicToolbar_ = outlet<Toolbar>(QStringLiteral("newTopicToolbar"));
    newTopicBarButtonItem_ = outlet<QAction>(QStringLiteral("newTopicBarButtonItem"));
    segmentControl_ = outlet<SegmentedControl>(QStringLiteral("segmentControl"));
    allTopicsTableView_ = outlet<TableView>(QStringLiteral("allTopicsTableView"));
    subTopicsTableView_ = outlet<TableView>(QStringLiteral("subTopicsTableView"));
    bottomAreaView_ = outlet<QWidget>(QStringLiteral("bottomAreaView"));

    // The output is told of the load before binding runs, so the sinks attach only after the
    // output has handled it.
    output_->viewDidLoad();
    binding();
    setupUI();
    keepContentBelowTheBar();
}

void TopicsVC::focusFirstControl()
{
    // Focus goes to the current segment's table. Nothing happens when that outlet is null.
    if (TableView* table = tableView(output_->viewModel().currentSegmentType.value()))
        table->setFocus(Qt::OtherFocusReason);
}

void TopicsVC::binding()
{
    TopicsViewModel& model = output_->viewModel();
    // A QPointer lets sinks that outlive the controller do nothing once it is destroyed.
    QPointer<TopicsVC> self(this);
    // Values are taken in the turn they come, so that rows read while the window opens are in
    // its first paint. A value comes before the view model stores it: what it changes on screen
    // is worked out from the value and the tables, never from the view model's old one. The
    // current values come before the tables are set up, which then take them.
    model.allTopicsCellModels.publisher()
        .sink([self](const QList<TopicTableCellModel>& models) {
            if (self)
                self->apply(TopicType::all, models);
        })
        .store(cancellables_);
    model.subTopicsCellModels.publisher()
        .sink([self](const QList<TopicTableCellModel>& models) {
            if (self)
                self->apply(TopicType::subscribed, models);
        })
        .store(cancellables_);
    model.state.publisher()
        .sink([self](const TopicsViewModel::ViewState& state) {
            if (self)
                self->updateTableSpinners(state);
        })
        .store(cancellables_);
    model.userState.publisher()
        .sink([self](const UserState& state) {
            // The create action is enabled only while the user state is received, and is disabled
            // in every other state.
            if (self && self->newTopicBarButtonItem_)
                self->newTopicBarButtonItem_->setEnabled(state == UserState::received);
        })
        .store(cancellables_);
}

void TopicsVC::setupUI()
{
    setupToolbar();
    setupSegmentControl();
    setupTableViews();
}

void TopicsVC::setupToolbar()
{
    // A desktop window has no home indicator to keep clear.
    if (bottomAreaView_)
        bottomAreaView_->hide();
    if (!newTopicToolbar_ || !newTopicBarButtonItem_)
        return;
    // An alpha of 0.95 of 255 rounds to 242.
    newTopicToolbar_->setBackgroundColor(QColor(255, 255, 255, qRound(0.95 * 255)));
    newTopicToolbar_->sizeToFit();

    // The button has no parent here. The toolbar item takes it as its custom view, or it is
    // deleted below when the toolbar has no item for the action.
    auto* button = new Button;
    button->setImage(R::image::addTopic().value_or(QIcon()));
    button->setImageEdgeInsets(EdgeInsets { 4, 0, 3, 0 });
    button->setTitle(localizedString(Localizations::Topics::vimbleMainToolCreateTopic));
    QFont font = button->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    addLeftPadding(*button, 3);
    // The button only triggers the action, so clicks and any other trigger of the action reach
    // createNewTopicDidTapped through the single connection below.
    connect(button, &QAbstractButton::clicked, newTopicBarButtonItem_, &QAction::trigger);
    connect(newTopicBarButtonItem_, &QAction::triggered, this, [this] { output_->createNewTopicDidTapped(); });
    if (ToolbarButton* item = newTopicToolbar_->item(newTopicBarButtonItem_)) {
        item->setCustomView(button);
        if (const auto accent = accentColor())
            item->setTintColor(*accent);
    } else {
        delete button;
    }
}

void TopicsVC::setupSegmentControl()
{
    if (!segmentControl_)
        return;
    segmentControl_->setTitles({ vimble::title(TopicType::all), vimble::title(TopicType::subscribed) });
    // The all segment starts selected, matching showTable(TopicType::all) in setupTableViews.
    segmentControl_->setSelectedSegmentIndex(rawValue(TopicType::all));
    connect(segmentControl_, &SegmentedControl::valueChanged, this, &TopicsVC::segmentControlDidChanged);
}

void TopicsVC::setupTableViews()
{
    setupTableView(TopicType::all);
    setupTableView(TopicType::subscribed);
    showTable(TopicType::all);
    QPointer<TopicsVC> self(this);
    // The key refresh always targets the table of the current segment, read each time it fires. It
    // yields null once the controller is gone.
    TableView::refreshOnKeyWithin(*view(), [self] {
        return self ? self->tableView(self->output_->viewModel().currentSegmentType.value()) : nullptr;
    });
    const TopicsViewModel& model = output_->viewModel();
    // These calls take the current lists because the data sources exist only from here on. Any
    // value that reached apply earlier returned at its null data-source check.
    apply(TopicType::all, model.allTopicsCellModels.value());
    apply(TopicType::subscribed, model.subTopicsCellModels.value());
}

void TopicsVC::setupTableView(TopicType type)
{
    TableView* table = tableView(type);
    if (!table)
        return;
    table->registerCell(TopicTableCellModel::reuseIdentifier(), [] { return TopicTableCell::make(); });
    // The control is parented to the table and kept per type so that stopRefreshControls can end
    // it later.
    auto* refresh = new RefreshControl(table);
    (type == TopicType::all ? allTopicsRefreshControl_ : subTopicsRefreshControl_) = refresh;
    table->setRefreshControl(refresh);
    connect(refresh, &RefreshControl::valueChanged, this, [this] { output_->needRefreshTopics(); });
    EdgeInsets insets = table->contentInset();
    insets.bottom = 100;
    table->setContentInset(insets);
    // The background view is where this table's spinner animates; startSpinner does nothing
    // without it.
    table->setBackgroundView(new QWidget);
    table->setDelegate(this);

    QPointer<TopicsVC> self(this);
    auto dataSource = std::make_unique<DataSource>(
        *table, [self](TableView& tableView, const IndexPath& indexPath,
                       const TopicTableCellModel& model) -> TableViewCell* {
            // A plain cell is returned when the controller is gone or the dequeued cell is not a
            // TopicTableCell.
            if (!self)
                return new TableViewCell;
            auto* cell = qobject_cast<TopicTableCell*>(
                tableView.dequeueReusableCell(TopicTableCellModel::reuseIdentifier(), indexPath));
            if (!cell)
                return new TableViewCell;
            // With 5 rows, row 4 gives 4 + 1 == 5, so only that row is configured as the last one.
            const bool isLast = indexPath.row + 1 == tableView.numberOfRows(indexPath.section);
            cell->configure(model, isLast, sharedAs<TopicTableCellDelegate>(*self));
            return cell;
        });
    (type == TopicType::all ? allTopicsDataSource_ : subTopicsDataSource_) = std::move(dataSource);
}

TableView* TopicsVC::tableView(TopicType type) const
{
    // Any type other than all maps to the subscribed table.
    return type == TopicType::all ? allTopicsTableView_ : subTopicsTableView_;
}

RefreshControl* TopicsVC::refreshControl(TopicType type) const
{
    return type == TopicType::all ? allTopicsRefreshControl_ : subTopicsRefreshControl_;
}

SegmentedControl* TopicsVC::segmentControl() const
{
    return segmentControl_;
}

QAction* TopicsVC::newTopicBarButtonItem() const
{
    return newTopicBarButtonItem_;
}

std::optional<TopicType> TopicsVC::typeOf(const TableView& tableView) const
{
    // Tables are matched by address. Any other table yields nullopt, so the delegate calls below
    // ignore it.
    if (&tableView == allTopicsTableView_)
        return TopicType::all;
    if (&tableView == subTopicsTableView_)
        return TopicType::subscribed;
    return std::nullopt;
}

void TopicsVC::apply(TopicType type, const QList<TopicTableCellModel>& models, bool animate)
{
    DataSource* dataSource = type == TopicType::all ? allTopicsDataSource_.get() : subTopicsDataSource_.get();
    if (!dataSource)
        return;
    DataSource::Snapshot snapshot;
    // Both tables use one section, so row indexes in the snapshot are the models' indexes.
    snapshot.appendSections({ TopicsTableSection::all });
    snapshot.appendItems(models);
    dataSource->apply(snapshot, animate);
    // Rows the table keeps are not configured again, though they may have stopped or started
    // being the last one, the only row without a line under it.
    if (TableView* table = tableView(type)) {
        for (const IndexPath& indexPath : table->indexPathsForVisibleRows()) {
            auto* cell = qobject_cast<TopicTableCell*>(table->cellForRow(indexPath));
            // For example, if the list grows from 3 to 5 rows, visible row 2 was last but now 2 +
            // 1 != 5, so it is configured again and gets its line back. Rows at or past the new
            // count are skipped.
            const bool isLast = indexPath.row + 1 == models.size();
            if (cell && indexPath.row < models.size() && cell->isLastRow() != isLast)
                cell->configure(models.at(indexPath.row), isLast, sharedAs<TopicTableCellDelegate>(*this));
        }
    }
    // Whether a spinner shows depends on the table's row count, which this snapshot may just have
    // changed, so the spinners are recomputed with the current state.
    updateTableSpinners(output_->viewModel().state.value());
}

void TopicsVC::updateTableSpinners(TopicsViewModel::ViewState state)
{
    for (TopicType type : TopicTypeCases::allCases) {
        const TableView* table = tableView(type);
        // A null table counts as empty, so the choice rests only on the state and an empty list.
        const bool shows = TopicsViewModel::showsSpinner(state, !table || table->numberOfRows(0) == 0);
        const bool spinning = type == TopicType::all ? allTopicsSpinning_ : subTopicsSpinning_;
        // Only a change between showing and not showing starts or stops a spinner, so one already
        // running is not started again.
        if (shows && !spinning)
            startSpinner(type);
        else if (!shows && spinning)
            stopSpinner(type);
    }
}

void TopicsVC::segmentControlDidChanged()
{
    // An index that maps to no topic type is ignored, and the view model keeps its segment.
    const auto type = topicTypeFromRawValue(segmentControl_->selectedSegmentIndex());
    if (!type)
        return;
    output_->viewModel().currentSegmentType = *type;
    // Both refresh controls end at once, without the delay stopRefreshing uses, so a pull on the
    // segment being left does not keep spinning.
    stopRefreshControls(false);
    showTable(*type);
}

void TopicsVC::showTable(TopicType type)
{
    TableView* shown = tableView(type);
    TableView* hidden = tableView(type == TopicType::all ? TopicType::subscribed : TopicType::all);
    // The focus in the list goes over to the other list, not to the next control.
    const bool hadFocus = hidden && hidden->hasFocus();
    if (shown)
        shown->setVisible(true);
    if (hadFocus && shown)
        shown->setFocus(Qt::OtherFocusReason);
    // The shown table takes the focus before the other is hidden, so hiding never hands the focus
    // on to the next control.
    if (hidden)
        hidden->setVisible(false);
}

void TopicsVC::stopRefreshControls(bool delay)
{
    auto end = [](RefreshControl* control) {
        if (control)
            control->endRefreshing();
    };
    if (!delay) {
        end(allTopicsRefreshControl_);
        end(subTopicsRefreshControl_);
        return;
    }
    QPointer<RefreshControl> all = allTopicsRefreshControl_;
    QPointer<RefreshControl> sub = subTopicsRefreshControl_;
    // The delayed end holds QPointers, so a control destroyed in the meantime is skipped.
    UiEnvironment::scheduler().postAfter(refreshEndDelay, [all, sub, end] {
        end(all);
        end(sub);
    });
}

void TopicsVC::updateView(StubType type, TopicType topicType)
{
    // Until loading ends the table's spinner speaks for it.
    if (output_->viewModel().state.value() == TopicsViewModel::ViewState::loading)
        return;
    TableView* table = tableView(topicType);
    if (!table)
        return;
    // The table already starts below the bar and the segments.
    showPlaceholderViewInside(*this, *table, EdgeInsets {}, StubModel(type, false));
}

void TopicsVC::hidePlaceholder(TopicType topicType)
{
    if (TableView* table = tableView(topicType))
        hidePlaceholderView(*table);
}

void TopicsVC::stopRefreshing()
{
    // Refreshes that end because an answer came always end after refreshEndDelay, unlike a segment
    // switch.
    stopRefreshControls(true);
}

void TopicsVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                            std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget* specificView)
{
    LoadingSpinner::startSpinner(std::move(message), type, color, backgroundColor, specificView);
}

void TopicsVC::stopSpinner()
{
    LoadingSpinner::stopSpinner();
}

void TopicsVC::startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                            std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget*,
                            TopicType topicType)
{
    TableView* table = tableView(topicType);
    // Without a table or background view no spinner starts and the flag stays false, so the next
    // updateTableSpinners tries again.
    if (!table || !table->backgroundView())
        return;
    ActivityData::Options options;
    options.message = std::move(message);
    options.type = type;
    options.color = color;
    options.backgroundColor = backgroundColor;
    // The flag is set only after the animation starts, and updateTableSpinners relies on it to
    // avoid a second start.
    startAnimating(options, ActivityIndicatorView::DEFAULT_FADE_IN_ANIMATION(), table->backgroundView());
    (topicType == TopicType::all ? allTopicsSpinning_ : subTopicsSpinning_) = true;
}

void TopicsVC::startSpinner(TopicType topicType)
{
    startSpinner(std::nullopt, ActivityIndicatorType::ballRotateChase, accentColor(), QColor(Qt::transparent), nullptr,
                 topicType);
}

void TopicsVC::stopSpinner(TopicType topicType)
{
    (topicType == TopicType::all ? allTopicsSpinning_ : subTopicsSpinning_) = false;
    // The flag is cleared even when there is no background view to stop, so a later start is not
    // blocked.
    if (TableView* table = tableView(topicType); table && table->backgroundView())
        stopAnimating({}, table->backgroundView());
}

void TopicsVC::scrollToTop()
{
    // Both tables scroll, including the hidden one, so switching segments also shows the top.
    for (TopicType type : TopicTypeCases::allCases) {
        if (TableView* table = tableView(type))
            vimble::scrollToTop(*table, true);
    }
}

void TopicsVC::updateTableViewsLayout()
{
    QPointer<TableView> all = allTopicsTableView_;
    QPointer<TableView> sub = subTopicsTableView_;
    // The update pass is posted to a later turn. The QPointers skip any table destroyed before it
    // runs.
    UiEnvironment::scheduler().post([all, sub] {
        for (TableView* table : { all.data(), sub.data() }) {
            if (table) {
                table->beginUpdates();
                table->endUpdates();
            }
        }
    });
}

void TopicsVC::moreButtonDidTapped(qint64 topicId, QWidget* button)
{
    output_->moreInfoTopicDidTapped(topicId, button);
}

QWidget* TopicsVC::viewForHeaderInSection(TableView&, int)
{
    // The header is an empty widget of sectionHeaderHeight, the same height
    // heightForHeaderInSection reports, so the two agree.
    auto* header = new QWidget;
    header->setFixedHeight(sectionHeaderHeight);
    return header;
}

int TopicsVC::heightForHeaderInSection(TableView&, int)
{
    return sectionHeaderHeight;
}

void TopicsVC::willDisplay(TableView& tableView, TableViewCell&, const IndexPath& indexPath)
{
    const auto type = typeOf(tableView);
    if (!type)
        return;
    // With 20 rows, showing row 19 asks for more. The core's needLoadMoreTopics ignores the call
    // while a page is loading or while paging is shut.
    if (indexPath.row == tableView.numberOfRows(indexPath.section) - 1)
        output_->needLoadMoreTopics(*type);
}

bool TopicsVC::isLastRowInView(TopicType topicType) const
{
    const TableView* table = tableView(topicType);
    const int rows = table ? table->numberOfRows(0) : 0;
    // A null table gives 0 rows, so the comparison fails before the table is used.
    return rows > 0 && table->isRowInView(IndexPath { 0, rows - 1 });
}

void TopicsVC::pushedAtEnd(TableView& tableView, TableEnd end)
{
    // Nothing else asks again while the last row stays in view: after a short page's pause, or a
    // failed page.
    const auto type = typeOf(tableView);
    if (type && end == TableEnd::bottom && isLastRowInView(*type))
        output_->needLoadMoreTopics(*type);
}

void TopicsVC::didSelectRow(TableView& tableView, const IndexPath& indexPath)
{
    // Only the row index goes out; the output looks the topic up in its current list.
    if (typeOf(tableView))
        output_->topicDetailDidTapped(indexPath.row);
}

void TopicsVC::contextMenuRequested(TableView& tableView, const IndexPath& indexPath, const QPoint&)
{
    // The context menu stands in for the cell's more button and goes the same way a tap on it
    // would. A row whose cell is not loaded does nothing.
    auto* cell = typeOf(tableView) ? qobject_cast<TopicTableCell*>(tableView.cellForRow(indexPath)) : nullptr;
    if (cell)
        moreButtonDidTapped(cell->topicId(), cell->moreButton());
}

} // namespace vimble
