#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/Ui/TableViewDelegate.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Presentation/Navigation/BaseViewController.h"
#include "Presentation/TopicRecords/TopicTableCellModel.h"
#include "Presentation/Topics/TopicsTableSection.h"
#include "Presentation/Topics/TopicsViewInput.h"
#include "Presentation/Topics/TopicsViewModel.h"
#include "Presentation/Topics/TopicsViewOutput.h"
#include "Presentation/Topics/TopicTableCellDelegate.h"

#include <QPointer>

#include <memory>

class QAction;

namespace vimble {

class RefreshControl;
class SegmentedControl;
class TableView;
class Toolbar;

/// The root screen: the all-topics and subscribed-topics tables switched by a segmented control,
/// and a toolbar whose button opens topic creation. It renders the core's view model and reports
/// every user event to the core, which it owns.
class TopicsVC final : public BaseViewController,
                       public TopicsViewInput,
                       public TopicTableCellDelegate,
                       public TableViewDelegate {
    Q_OBJECT

public:
    using DataSource = TableViewDiffableDataSource<TopicsTableSection, TopicTableCellModel>;
    using Completion = ViewController::Completion;

    /// When pull to refresh ends after the core says so.
    static constexpr std::chrono::milliseconds refreshEndDelay { 500 };
    /// Height of the space above each table's rows. The segments sit above the tables, not over
    /// their first rows, so it is only a gap.
    static constexpr int sectionHeaderHeight = 8;

    TopicsVC(std::shared_ptr<TopicsViewOutput> output, QString nibName);
    ~TopicsVC() override;

    TopicsViewOutput& output() const { return *output_; }

    // TopicsViewInput
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion) override;
    void updateView(StubType type, TopicType topicType) override;
    using TopicsViewInput::updateView;
    void hidePlaceholder(TopicType topicType) override;
    void stopRefreshing() override;
    using ReloadableView::startSpinner;
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor,
                      QWidget* specificView) override;
    void stopSpinner() override;
    void scrollToTop() override;

    /// A table's own spinner, in its background view; it never blocks the screen.
    void startSpinner(std::optional<QString> message, std::optional<ActivityIndicatorType> type,
                      std::optional<QColor> color, std::optional<QColor> backgroundColor, QWidget* specificView,
                      TopicType topicType);
    /// With the defaults: no message, the chasing balls in the accent colour on a clear background.
    void startSpinner(TopicType topicType);
    void stopSpinner(TopicType topicType);
    void updateTableViewsLayout() override;
    bool isLastRowInView(TopicType topicType) const override;

    // TopicTableCellDelegate
    void moreButtonDidTapped(qint64 topicId, QWidget* button) override;

    // TableViewDelegate
    QWidget* viewForHeaderInSection(TableView& tableView, int section) override;
    int heightForHeaderInSection(TableView& tableView, int section) override;
    void willDisplay(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) override;
    /// At the bottom, the list's next page is asked for again.
    void pushedAtEnd(TableView& tableView, TableEnd end) override;
    void didSelectRow(TableView& tableView, const IndexPath& indexPath) override;
    /// A row's menu is its topic's actions, at its more button.
    void contextMenuRequested(TableView& tableView, const IndexPath& indexPath, const QPoint& globalPosition) override;

    TableView* tableView(TopicType type) const;
    RefreshControl* refreshControl(TopicType type) const;
    SegmentedControl* segmentControl() const;
    QAction* newTopicBarButtonItem() const;

protected:
    void viewDidLoad() override;
    /// The list shown takes the focus: a person starts there.
    void focusFirstControl() override;

private:
    void binding();
    void setupUI();
    void setupToolbar();
    void setupSegmentControl();
    void setupTableViews();
    void setupTableView(TopicType type);
    void apply(TopicType type, const QList<TopicTableCellModel>& models, bool animate = true);
    /// Each table's spinner runs exactly while the state and the table's rows call for one.
    void updateTableSpinners(TopicsViewModel::ViewState state);
    void segmentControlDidChanged();
    void showTable(TopicType type);
    void stopRefreshControls(bool delay = true);
    std::optional<TopicType> typeOf(const TableView& tableView) const;

    std::shared_ptr<TopicsViewOutput> output_;
    QPointer<Toolbar> newTopicToolbar_;
    QPointer<QAction> newTopicBarButtonItem_;
    QPointer<SegmentedControl> segmentControl_;
    QPointer<TableView> allTopicsTableView_;
    QPointer<TableView> subTopicsTableView_;
    QPointer<QWidget> bottomAreaView_;
    /// One control per table: a table owns nothing of the other's.
    QPointer<RefreshControl> allTopicsRefreshControl_;
    QPointer<RefreshControl> subTopicsRefreshControl_;
    std::unique_ptr<DataSource> allTopicsDataSource_;
    std::unique_ptr<DataSource> subTopicsDataSource_;
    CancellableBag cancellables_;
    bool allTopicsSpinning_ = false;
    bool subTopicsSpinning_ = false;
};

} // namespace vimble
