/*
 * Tests the topics screen through a recording output that owns the view model the screen reads and
 * logs each callback as a short string. Tests write model fields, drain the test scheduler so
 * bindings run, then compare the logged events or query the screen's two tables, refresh controls,
 * spinners and stubs. The fixture builds the screen from the topics layout and presents it without
 * animation. It then runs the scheduler until idle, so each test starts with viewDidLoad already
 * logged and the model still in its loading state.
 */
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/SegmentedControl.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/Toolbar.h"
#include "Platform/Ui/ToolbarButton.h"
#include "Presentation/Common/ActivityIndicatorPresenter.h"
#include "Presentation/Common/ActivityIndicatorView.h"
#include "Presentation/Common/StubView.h"
#include "Presentation/Topics/TopicsVC.h"
#include "Presentation/Topics/TopicsViewModel.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Resources/R.h"
#include "support/PointerEvents.h"
#include "support/Screenshots.h"
#include "support/TabStops.h"
#include "support/UiTestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace vimble;
using namespace vimble::test;
using namespace vimble::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// Stands in for the presenter: each callback appends a readable token to events, so a test can
// assert both the order and the arguments of what the screen asked for.
class RecordingOutput final : public TopicsViewOutput {
public:
    // The screen reads and observes this model, so tests drive the view simply by assigning its
    // fields.
    TopicsViewModel& viewModel() override { return model; }
    void viewDidLoad() override { events.push_back("viewDidLoad"); }
    void topicDetailDidTapped(qsizetype row) override { events.push_back("open(" + std::to_string(row) + ")"); }
    void createNewTopicDidTapped() override { events.push_back("create"); }
    // The anchor is kept as well as the id so tests can check which widget the actions menu would
    // open at; a QPointer becomes null if that widget is destroyed.
    void moreInfoTopicDidTapped(qint64 topicId, QPointer<QWidget> anchor) override
    {
        events.push_back("more(" + std::to_string(topicId) + ")");
        anchors.push_back(anchor);
    }
    void needLoadMoreTopics(TopicType type) override
    {
        // Encodes which list asked for another page, because the two tables page independently.
        events.push_back(type == TopicType::all ? "more-pages(all)" : "more-pages(subscribed)");
    }
    void needRefreshTopics() override { events.push_back("refresh"); }

    TopicsViewModel model;
    std::vector<std::string> events;
    std::vector<QPointer<QWidget>> anchors;
};

// Builds count models with ids 1..count and titles "Topic i"; rows(3) gives ids 1, 2, 3, so row r
// always holds id r + 1, and rows(0) gives an empty list.
QList<TopicTableCellModel> rows(int count)
{
    QList<TopicTableCellModel> models;
    for (int i = 1; i <= count; ++i)
        models.append(TopicTableCellModel { .id = i, .title = QStringLiteral("Topic %1").arg(i) });
    return models;
}

class TopicsVCTest : public UiTest {
public:
    // The screen is built in the body, after output's default initializer has run, so the recorder
    // exists before the screen first asks it for the model.
    TopicsVCTest()
    {
        screen = std::make_shared<TopicsVC>(output, R::nib::topicsView->name());
        hostScreen().present(screen, false);
        scheduler.runUntilIdle();
    }

    std::shared_ptr<RecordingOutput> output = std::make_shared<RecordingOutput>();
    std::shared_ptr<TopicsVC> screen;
};

TEST_F(TopicsVCTest, ShowsTheRowsOfTheSegmentChosen)
{
    EXPECT_THAT(output->events, ElementsAre("viewDidLoad"));
    output->model.allTopicsCellModels = rows(3);
    output->model.subTopicsCellModels = rows(1);
    scheduler.runUntilIdle();
    TableView& all = *screen->tableView(TopicType::all);
    TableView& subscribed = *screen->tableView(TopicType::subscribed);
    EXPECT_EQ(all.numberOfRows(0), 3);
    EXPECT_EQ(subscribed.numberOfRows(0), 1);
    EXPECT_TRUE(all.isVisible());
    EXPECT_FALSE(subscribed.isVisible());

    // The signal is emitted by hand after setting the index so the screen's handler runs as it
    // would after a tap.
    screen->segmentControl()->setSelectedSegmentIndex(1);
    emit screen->segmentControl()->valueChanged();
    EXPECT_EQ(output->model.currentSegmentType.value(), TopicType::subscribed);
    EXPECT_FALSE(all.isVisible());
    EXPECT_TRUE(subscribed.isVisible());
}

TEST_F(TopicsVCTest, OnlyTheLastRowAsksForMoreAndOnlyItHasNoLine)
{
    output->model.allTopicsCellModels = rows(3);
    scheduler.runUntilIdle();
    TableView& table = *screen->tableView(TopicType::all);
    table.layoutIfNeeded();
    // Clears the paging request made while the rows were first laid out, so only the willDisplay
    // calls below are counted.
    output->events.clear();
    // Of three rows only row 2 is last: it alone hides its separator and, once displayed, asks for
    // the next page of the all list.
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<TopicTableCell*>(table.cellForRow(IndexPath { 0, row }));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->findChild<QWidget*>(QStringLiteral("separatorView"))->isHidden(), row == 2) << row;
        screen->willDisplay(table, *cell, IndexPath { 0, row });
    }
    EXPECT_THAT(output->events, ElementsAre("more-pages(all)"));

    // Row 1 holds id 2, so its more button reports more(2), and the menu anchor must be that row's
    // own button.
    auto* cell = qobject_cast<TopicTableCell*>(table.cellForRow(IndexPath { 0, 1 }));
    cell->moreButton()->click();
    EXPECT_EQ(output->events.back(), "more(2)");
    EXPECT_EQ(output->anchors.back(), cell->moreButton()) << "the actions open at the row's button";
}

// Thirty rows overflow the viewport, so the last row starts out of view in both tables.
TEST_F(TopicsVCTest, GoingOnAtTheBottomOfAListAsksForItsNextPageWhileItsLastRowIsInView)
{
    output->model.allTopicsCellModels = rows(30);
    output->model.subTopicsCellModels = rows(30);
    scheduler.runUntilIdle();
    TableView& all = *screen->tableView(TopicType::all);
    EXPECT_FALSE(screen->isLastRowInView(TopicType::all));

    QTest::keyClick(&all, Qt::Key_End);
    EXPECT_TRUE(screen->isLastRowInView(TopicType::all));
    // The subscribed table is hidden behind the all segment, so its last row never counts as in
    // view.
    EXPECT_FALSE(screen->isLastRowInView(TopicType::subscribed)) << "that list is not shown";
    output->events.clear();
    // The second End and the wheel step both happen with the last row in view and each ask once;
    // Home scrolls away and asks nothing, giving exactly two requests.
    QTest::keyClick(&all, Qt::Key_End);
    test::wheelAt(all, QPoint(100, 200), -1);
    QTest::keyClick(&all, Qt::Key_Home);
    EXPECT_THAT(output->events, ElementsAre("more-pages(all)", "more-pages(all)"));
}

TEST_F(TopicsVCTest, TheCurrentRowStaysOnItsTopicWhenANewMessageTakesItToTheTop)
{
    output->model.allTopicsCellModels = rows(10);
    scheduler.runUntilIdle();
    TableView& all = *screen->tableView(TopicType::all);
    // Row 6 holds topic 7.
    all.setCurrentRow(IndexPath { 0, 6 });

    QList<TopicTableCellModel> moved = rows(10);
    // Simulates a new message on topic 7: it is taken out, its count and time change, and it is
    // put first.
    TopicTableCellModel written = moved.takeAt(6);
    written.messagesCount += 1;
    written.updatedAt = QStringLiteral("now");
    moved.prepend(written);
    output->model.allTopicsCellModels = moved;
    scheduler.runUntilIdle();
    EXPECT_EQ(all.currentRow(), (IndexPath { 0, 0 })) << "on topic 7, not on the topic now where it was";
}

TEST_F(TopicsVCTest, TheKeysOpenTheCurrentTopicAndItsActionsAtTheRow)
{
    output->model.allTopicsCellModels = rows(3);
    scheduler.runUntilIdle();
    TableView& table = *screen->tableView(TopicType::all);
    QApplication::setActiveWindow(table.window());
    table.setFocus(Qt::TabFocusReason);
    output->events.clear();

    // Down moves the current row to row 1 (topic 2), so Return opens row 1 and the menu key asks
    // for topic 2's actions.
    QTest::keyClick(&table, Qt::Key_Down);
    saveScreenshot(*screen->view(), QStringLiteral("TopicsView-CurrentRow"));
    QTest::keyClick(&table, Qt::Key_Return);
    EXPECT_THAT(output->events, ElementsAre("open(1)"));
    QTest::keyClick(&table, Qt::Key_Menu);
    EXPECT_EQ(output->events.back(), "more(2)");
    auto* cell = qobject_cast<TopicTableCell*>(table.cellForRow(IndexPath { 0, 1 }));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(output->anchors.back(), cell->moreButton()) << "the actions open at the row, not the pointer";

    // The list is one stop for Tab: the rows' buttons are reached through the keys above.
    EXPECT_THAT(tabStopsInside(table), ::testing::IsEmpty());
}

// Each step replaces the model; only the last row may hide its separator, including rows kept from
// the step before that were last before and are not now.
TEST_F(TopicsVCTest, TheLineFollowsTheLastRowAsTheListGrowsAndShrinks)
{
    // Rows the table keeps are not made again, though they may stop or start being the last.
    TableView& table = *screen->tableView(TopicType::all);
    // Reports false for a missing cell as well as for a hidden line, so a row that was never made
    // fails any step expecting true.
    auto lineShown = [&table](int row) {
        auto* cell = table.cellForRow(IndexPath { 0, row });
        return cell && !cell->findChild<QWidget*>(QStringLiteral("separatorView"))->isHidden();
    };
    struct Step {
        QList<TopicTableCellModel> models;
        std::vector<bool> lines;
    };
    // Prepending a new topic shifts every kept row down by one, so the row that was last moves to
    // index 3 and must keep a hidden line.
    QList<TopicTableCellModel> newerFirst = rows(3);
    newerFirst.prepend(TopicTableCellModel { .id = 9, .title = QStringLiteral("Newer") });
    const Step steps[] = {
        { rows(3), { true, true, false } },
        { rows(5), { true, true, true, true, false } },
        { rows(3), { true, true, false } },
        { newerFirst, { true, true, true, false } },
    };
    for (const Step& step : steps) {
        output->model.allTopicsCellModels = step.models;
        scheduler.runUntilIdle();
        table.layoutIfNeeded();
        std::vector<bool> lines;
        for (int row = 0; row < step.models.size(); ++row)
            lines.push_back(lineShown(row));
        EXPECT_EQ(lines, step.lines) << step.models.size() << " rows";
    }
}

// The subscribed list is first laid out with two rows, so row 1 is last and hides its line.
TEST_F(TopicsVCTest, TheLineFollowsTheLastRowOfTheListNotShown)
{
    TableView& subscribed = *screen->tableView(TopicType::subscribed);
    screen->segmentControl()->setSelectedSegmentIndex(1);
    emit screen->segmentControl()->valueChanged();
    output->model.subTopicsCellModels = rows(2);
    scheduler.runUntilIdle();
    subscribed.layoutIfNeeded();
    screen->segmentControl()->setSelectedSegmentIndex(0);
    emit screen->segmentControl()->valueChanged();

    // A third row arrives while the list is hidden; after switching back, row 1 must show its line
    // again and only row 2 may hide it.
    output->model.subTopicsCellModels = rows(3);
    scheduler.runUntilIdle();
    screen->segmentControl()->setSelectedSegmentIndex(1);
    emit screen->segmentControl()->valueChanged();
    subscribed.layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
        auto* cell = subscribed.cellForRow(IndexPath { 0, row });
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->findChild<QWidget*>(QStringLiteral("separatorView"))->isHidden(), row == 2) << row;
    }
}

// Each table owns a distinct refresh control, so a pull on one list cannot spin the other.
TEST_F(TopicsVCTest, EachTableHasItsOwnRefreshControl)
{
    RefreshControl* all = screen->refreshControl(TopicType::all);
    RefreshControl* subscribed = screen->refreshControl(TopicType::subscribed);
    ASSERT_TRUE(all && subscribed);
    EXPECT_NE(all, subscribed);
    EXPECT_EQ(screen->tableView(TopicType::all)->refreshControl(), all);
    EXPECT_EQ(screen->tableView(TopicType::subscribed)->refreshControl(), subscribed);

    all->beginRefreshing();
    emit all->valueChanged();
    EXPECT_EQ(output->events.back(), "refresh");
    // Ending is delayed: at 499 ms the control still spins and at 500 ms it stops.
    screen->stopRefreshing();
    scheduler.advance(499ms);
    EXPECT_TRUE(all->isRefreshing());
    scheduler.advance(1ms);
    EXPECT_FALSE(all->isRefreshing());

    // The delayed end finds no control once the screen has gone.
    all->beginRefreshing();
    screen->stopRefreshing();
    hostScreen().dismiss(false);
    scheduler.runUntilIdle();
    // Releases the fixture's reference to the screen before the pending end fires; the following
    // advance must run without touching the destroyed control.
    screen.reset();
    scheduler.advance(1s);
}

// The create action is shown through a toolbar button, and that button follows the user state:
// disabled until the user is received.
TEST_F(TopicsVCTest, CreateButtonFollowsRegistration)
{
    QAction* create = screen->newTopicBarButtonItem();
    ASSERT_NE(create, nullptr);
    auto* toolbar = screen->view()->findChild<Toolbar*>(QStringLiteral("newTopicToolbar"));
    ASSERT_NE(toolbar, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(toolbar->item(create)->customView());
    ASSERT_NE(button, nullptr);
    output->model.userState = UserState::notReceived;
    scheduler.runUntilIdle();
    EXPECT_FALSE(button->isEnabled());
    output->model.userState = UserState::received;
    scheduler.runUntilIdle();
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(output->events.back(), "create");
}

} // namespace

namespace {

using ViewState = TopicsViewModel::ViewState;

// Finds spinners by the presenter's restoration identifier used as object name, looking only at
// direct children; a null view gives an empty list.
QList<QWidget*> spinnersIn(const QWidget* view)
{
    return view ? view->findChildren<QWidget*>(ActivityIndicatorPresenter::restorationIdentifier(),
                                               Qt::FindDirectChildrenOnly)
                : QList<QWidget*> {};
}

// A table's spinner shows only while the state is loading and that table has no rows; the two
// tables are judged separately.
TEST_F(TopicsVCTest, ATablesSpinnerRunsWhileLoadingAndTheTableIsEmpty)
{
    auto spinning = [this](TopicType type) { return spinnersIn(screen->tableView(type)->backgroundView()).size(); };
    ASSERT_EQ(output->model.state.value(), ViewState::loading);
    EXPECT_EQ(spinning(TopicType::all), 1);
    EXPECT_EQ(spinning(TopicType::subscribed), 1);

    struct Step {
        const char* name;
        std::function<void(TopicsViewModel&)> change;
        qsizetype all;
        qsizetype subscribed;
    };
    // Traces: rows in all while loading leave 0/1; an error clears both; loading again brings back
    // only the empty table's spinner; emptying all restores its spinner; success clears both.
    const Step steps[] {
        { "rows of the all list while loading", [](TopicsViewModel& m) { m.allTopicsCellModels = rows(2); }, 0, 1 },
        { "still loading", [](TopicsViewModel& m) { m.state = ViewState::loading; }, 0, 1 },
        { "a failed load over a filled list", [](TopicsViewModel& m) { m.state = ViewState::error; }, 0, 0 },
        { "loading again", [](TopicsViewModel& m) { m.state = ViewState::loading; }, 0, 1 },
        { "the all list emptied while loading", [](TopicsViewModel& m) { m.allTopicsCellModels = rows(0); }, 1, 1 },
        { "loaded", [](TopicsViewModel& m) { m.state = ViewState::success; }, 0, 0 },
    };
    for (const Step& step : steps) {
        step.change(output->model);
        scheduler.runUntilIdle();
        EXPECT_EQ(spinning(TopicType::all), step.all) << step.name;
        EXPECT_EQ(spinning(TopicType::subscribed), step.subscribed) << step.name;
    }
}

// Finds the largest row count whose last row fits wholly in the viewport, then checks that such a
// list neither scrolls nor shows a bar.
TEST_F(TopicsVCTest, AListWhoseRowsAllFitShowsNoScrollBarAndStaysPut)
{
    output->model.state = ViewState::success;
    TableView& table = *screen->tableView(TopicType::all);
    // As many rows as the list shows whole.
    const auto lastRowFits = [&](int count) {
        output->model.allTopicsCellModels = rows(count);
        scheduler.runUntilIdle();
        table.layoutIfNeeded();
        const QRect last = table.rectForRow(IndexPath { 0, count - 1 });
        return last.bottom() - table.contentOffset().y() < table.viewport()->height();
    };
    // The loop stops after probing one row too many, so the assert below reloads exactly count
    // rows; with 7 rows fitting, probes run 2..8, 8 fails, and lastRowFits(7) restores 7.
    int count = 1;
    while (lastRowFits(count + 1))
        ++count;
    ASSERT_TRUE(lastRowFits(count));
    // The scroll area shows or hides its bar as the main loop takes the bar's new range.
    const auto barShows = [&table] {
        QCoreApplication::sendPostedEvents();
        return table.verticalScrollBar()->isVisible();
    };
    EXPECT_FALSE(barShows());
    saveScreenshot(*screen->view(), QStringLiteral("TopicsVC-RowsThatFit"));
    const QPoint start = table.contentOffset();
    vimble::test::wheelAt(table, table.viewport()->geometry().center(), -3);
    scheduler.runUntilIdle();
    EXPECT_EQ(table.contentOffset(), start) << "the wheel";
    QApplication::setActiveWindow(screen->view()->window());
    table.setFocus();
    // Neither moving the current row nor paging keys may shift the offset when everything already
    // fits.
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Up, Qt::Key_Home }) {
        QTest::keyClick(&table, key);
        EXPECT_EQ(table.contentOffset(), start) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_FALSE(barShows());

    // One row more runs past the bottom edge: the bar shows, and End brings that row into view.
    output->model.allTopicsCellModels = rows(count + 1);
    scheduler.runUntilIdle();
    table.layoutIfNeeded();
    EXPECT_TRUE(barShows());
    QTest::keyClick(&table, Qt::Key_End);
    // Row count is the first row past the edge; it is mapped into viewport coordinates to check
    // that End brought it fully into view.
    const QRect last = table.rectForRow(IndexPath { 0, count }).translated(-table.contentOffset());
    EXPECT_GT(table.contentOffset().y(), start.y());
    EXPECT_LE(last.bottom(), table.viewport()->height());
}

// Assigns rows without running the scheduler, checking the table updates synchronously from the
// model change.
TEST_F(TopicsVCTest, RowsReachTheirTableInTheTurnTheyCome)
{
    ASSERT_EQ(output->model.state.value(), ViewState::loading);
    output->events.clear();
    output->model.allTopicsCellModels = rows(2);

    // No turn of the main loop has passed, and the view model held no rows when they came.
    TableView& table = *screen->tableView(TopicType::all);
    ASSERT_EQ(table.numberOfRows(0), 2);
    auto* last = qobject_cast<TopicTableCell*>(table.cellForRow(IndexPath { 0, 1 }));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->findChild<QWidget*>(QStringLiteral("separatorView"))->isHidden());
    // Two rows fit in view, so the last one is displayed and asks for the next page at once.
    EXPECT_THAT(output->events, ElementsAre("more-pages(all)"));
    EXPECT_TRUE(spinnersIn(table.backgroundView()).isEmpty()) << "a table with rows shows no spinner";
}

// The blocking spinner is a direct child of the window, sized 50 by 50, and removing it leaves the
// all table's own loading spinner in place.
TEST_F(TopicsVCTest, TheBlockingSpinnerCoversTheWindowAndLeavesTheTablesSpinnersAlone)
{
    QWidget* window = screen->view()->window();
    screen->startSpinner();
    scheduler.runUntilIdle();
    ASSERT_EQ(spinnersIn(window).size(), 1);
    auto* indicator = spinnersIn(window).front()->findChild<ActivityIndicatorView*>();
    EXPECT_EQ(indicator->size(), QSize(50, 50));

    screen->stopSpinner();
    scheduler.runUntilIdle();
    EXPECT_TRUE(spinnersIn(window).isEmpty());
    EXPECT_EQ(spinnersIn(screen->tableView(TopicType::all)->backgroundView()).size(), 1);
}

// A stub request is ignored while loading; after success it adds one stub as a direct child of
// that table only, filling its rect.
TEST_F(TopicsVCTest, StubsShowInTheirTableOnceLoadingEnded)
{
    TableView& all = *screen->tableView(TopicType::all);
    TableView& subscribed = *screen->tableView(TopicType::subscribed);
    auto stubIn = [](TableView& table) { return table.findChild<StubView*>(QString(), Qt::FindDirectChildrenOnly); };

    screen->updateView(StubType::noAllTopics, TopicType::all);
    EXPECT_EQ(stubIn(all), nullptr) << "not while loading";

    output->model.state = ViewState::success;
    scheduler.runUntilIdle();
    screen->updateView(StubType::noAllTopics, TopicType::all);
    StubView* stub = stubIn(all);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stubIn(subscribed), nullptr);
    EXPECT_EQ(stub->descriptionLabel()->text(), description(StubType::noAllTopics));
    EXPECT_TRUE(stub->retryButton()->isHidden());
    EXPECT_EQ(stub->geometry(), all.rect());

    // A second request with another stub type reuses the same stub widget and only changes its
    // text.
    screen->updateView(StubType::noConnection, TopicType::all);
    EXPECT_EQ(stubIn(all), stub) << "the stub takes the new model";
    EXPECT_EQ(stub->descriptionLabel()->text(), description(StubType::noConnection));

    screen->hidePlaceholder(TopicType::all);
    EXPECT_EQ(stubIn(all), nullptr);
}

// A pull on a stub and F5 both refresh only the list whose segment is chosen.
TEST_F(TopicsVCTest, TheWheelOverAStubAndF5AnywhereOnTheScreenRefreshTheListShown)
{
    TableView& all = *screen->tableView(TopicType::all);
    output->model.state = ViewState::success;
    scheduler.runUntilIdle();
    screen->updateView(StubType::somethingWasWrong, TopicType::all);
    scheduler.runUntilIdle();
    auto* stub = all.findChild<StubView*>();
    ASSERT_NE(stub, nullptr);
    output->events.clear();

    // A retry after a failed first start: the wheel over the stub's text pulls the list.
    QLabel& text = *stub->descriptionLabel();
    const QPoint onText = text.mapTo(&all, text.rect().center());
    // wheelAt returns the widget under the point, so this checks the wheel really lands on the
    // stub's label.
    EXPECT_EQ(vimble::test::wheelAt(all, onText, 1), &text);
    // Two wheel steps up over the stub produce a single refresh.
    vimble::test::wheelAt(all, onText, 1);
    EXPECT_THAT(output->events, ElementsAre("refresh"));
    EXPECT_TRUE(screen->refreshControl(TopicType::all)->isRefreshing());
    saveScreenshot(*screen->view(), QStringLiteral("TopicsVC-PulledOverStub"));
    screen->stopRefreshing();
    // Lets the delayed end of the refresh run so the all list is idle before F5.
    scheduler.advance(TopicsVC::refreshEndDelay);

    // F5 with the focus on the segments, after choosing the subscribed ones: their list.
    screen->segmentControl()->setSelectedSegmentIndex(1);
    emit screen->segmentControl()->valueChanged();
    QApplication::setActiveWindow(screen->view()->window());
    screen->segmentControl()->setFocus();
    output->events.clear();
    // F5 is sent to the segment control, not a table, showing the shortcut works wherever the
    // focus is on the screen.
    QTest::keyClick(screen->segmentControl(), Qt::Key_F5);
    EXPECT_THAT(output->events, ElementsAre("refresh"));
    EXPECT_TRUE(screen->refreshControl(TopicType::subscribed)->isRefreshing());
    EXPECT_FALSE(screen->refreshControl(TopicType::all)->isRefreshing());
}

} // namespace
