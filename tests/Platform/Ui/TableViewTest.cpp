/*
 * Drives a real TableView through a TableViewDiffableDataSource and checks what a person would see
 * and what the delegate hears. The fixture builds a 300 by 400 table on a FakeScheduler, with a
 * Recorder delegate and a provider that dequeues HintCells sized from each Row. Tests apply
 * snapshots, then send synthetic wheel, mouse and key events, and read back cells, row rectangles,
 * painted pixels and the recorded callbacks. Anything timed, such as press-and-hold, wheel runs or
 * a refresh ending later, moves only when a test advances the scheduler. Row heights come from the
 * cells unless a test sets the recorder's rowHeight hook.
 */
#include "Platform/Dispatch/FakeScheduler.h"
#include "Platform/Ui/Label.h"
#include "Platform/Ui/PreferredHeight.h"
#include "Platform/Ui/RefreshControl.h"
#include "Platform/Ui/TableViewCell.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"

#include "support/PointerEvents.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <random>

using namespace vimble;

namespace {

/// A row item: equal when every field is equal, so a new version is a different item.
struct Row {
    int id = 0;
    // 50 is the default height each provider copies into its cell, so most lists have 50-px rows
    // and a 400-px viewport shows eight of them.
    int height = 50;
    // Raising version changes the item while keeping its id, so the table treats it as a new item
    // in the old one's place.
    int version = 0;
    bool operator==(const Row&) const = default;
};

size_t qHash(const Row& row, size_t seed = 0)
{
    // All three fields are hashed, matching operator==, so equal rows hash alike.
    return qHashMulti(seed, row.id, row.height, row.version);
}

/// Asks for its row's height through its size hint.
class HintCell : public TableViewCell {
public:
    QSize sizeHint() const override { return { 100, preferredHeight }; }
    // reuses counts each recycling, and the reuse test sums it over all cells.
    void prepareForReuse() override { ++reuses; }

    // 44 holds only until a provider copies in the row's height.
    int preferredHeight = 44;
    // -1 marks a cell no provider has filled; rowIdAt reports it for a missing cell as well.
    int rowId = -1;
    int reuses = 0;
};

class OtherCell : public HintCell { };

// Each callback appends to its own list, so tests can compare the order of calls. The
// std::function hooks start empty. Then rows ask for automaticDimension, headers get height 0 and
// no view, and no row has rows missing after it.
struct Recorder : TableViewDelegate {
    void willDisplay(TableView&, TableViewCell&, const IndexPath& indexPath) override { displayed.push_back(indexPath); }
    void didSelectRow(TableView&, const IndexPath& indexPath) override { selected.push_back(indexPath); }
    void performPrimaryActionForRow(TableView&, const IndexPath& indexPath) override { opened.push_back(indexPath); }
    void contextMenuRequested(TableView&, const IndexPath& indexPath, const QPoint& globalPosition) override
    {
        menus.push_back(indexPath);
        menuPositions.push_back(globalPosition);
        // A real popup lets the menu-key test check that a second keyboard menu event, arriving
        // while it shows, opens nothing more.
        if (popsUpMenus) {
            popup = std::make_unique<QMenu>();
            popup->addAction(QStringLiteral("Copy"));
            popup->popup(globalPosition);
        }
    }
    void didEndDragging(TableView&, bool) override { ++endedDrags; }
    void pushedAtEnd(TableView&, TableEnd end) override { ends.push_back(end); }
    bool rowsMissingAfter(TableView&, const IndexPath& indexPath) override
    {
        return missingAfter && missingAfter(indexPath);
    }
    void pushedAtGap(TableView&, const IndexPath& indexPath, TableEnd end) override { gapPushes.push_back({ indexPath, end }); }
    int heightForRow(TableView&, const IndexPath& indexPath) override
    {
        return rowHeight ? rowHeight(indexPath) : automaticDimension;
    }
    int heightForHeaderInSection(TableView&, int section) override
    {
        return headerHeight ? headerHeight(section) : 0;
    }
    QWidget* viewForHeaderInSection(TableView&, int) override { return headerView ? headerView() : nullptr; }

    // Taking the list also empties it, so each check sees only what was announced since the last
    // one.
    std::vector<IndexPath> takeDisplayed() { return std::exchange(displayed, {}); }

    std::vector<IndexPath> displayed;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> opened;
    std::vector<IndexPath> menus;
    std::vector<QPoint> menuPositions;
    bool popsUpMenus = false;
    std::unique_ptr<QMenu> popup;
    int endedDrags = 0;
    std::vector<TableEnd> ends;
    std::function<bool(const IndexPath&)> missingAfter;
    std::vector<std::pair<IndexPath, TableEnd>> gapPushes;
    std::function<int(const IndexPath&)> rowHeight;
    std::function<int(int)> headerHeight;
    std::function<QWidget*()> headerView;
};

// Both ends are inclusive, so rows(2, 2) is the single row 2.
std::vector<IndexPath> rows(int from, int to, int section = 0)
{
    std::vector<IndexPath> result;
    for (int row = from; row <= to; ++row)
        result.push_back({ section, row });
    return result;
}

// Ids run from 0 and versions are 0, so two calls give equal items, and applying them again keeps
// every row.
QList<Row> makeRows(int count, int height = 50)
{
    QList<Row> result;
    for (int id = 0; id < count; ++id)
        result.append({ id, height });
    return result;
}

class TableViewTest : public ::testing::Test {
protected:
    using DataSource = TableViewDiffableDataSource<int, Row>;

    void SetUp() override
    {
        // The 400-px height is what most expected rows rest on: rows 0 to 7 of 50 px fill it.
        table.resize(300, 400);
        // Timers go to the fake scheduler, so they fire only when a test advances it.
        table.setScheduler(scheduler);
        table.setDelegate(&recorder);
        table.registerCell("row", [this] {
            // created counts every cell the factory builds, so the reuse test can bound it.
            ++created;
            return new HintCell;
        });
        dataSource = std::make_unique<DataSource>(table, [this](TableView& tableView, const IndexPath& indexPath, const Row& row) {
            // provided counts the calls, which shows which items the table asked for after an
            // apply.
            ++provided;
            auto* cell = static_cast<HintCell*>(tableView.dequeueReusableCell("row", indexPath));
            cell->preferredHeight = row.height;
            cell->rowId = row.id;
            return cell;
        });
        // A hidden table announces and creates nothing, so the fixture shows it before any data
        // arrives.
        table.show();
    }

    // Puts all items in section 0, so rows in most tests are { 0, row }.
    void apply(const QList<Row>& items)
    {
        DataSource::Snapshot snapshot;
        snapshot.appendSections({ 0 });
        snapshot.appendItems(items);
        dataSource->apply(snapshot, false);
    }

    int rowIdAt(int row) const
    {
        auto* cell = static_cast<HintCell*>(table.cellForRow({ 0, row }));
        return cell ? cell->rowId : -1;
    }

    // 120 angle units are one standard notch. Positive notches move the list toward its top, which
    // is also the pull direction.
    void wheel(int notches)
    {
        const QPoint position(100, 100);
        QWheelEvent event(position, table.viewport()->mapToGlobal(position), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table.viewport(), &event);
    }

    void mouse(QEvent::Type type, const QPoint& position, Qt::MouseButtons buttons)
    {
        // The button that caused the event is Left for a press or release and none for a move.
        // buttons carries what is held.
        QMouseEvent event(type, position, table.viewport()->mapToGlobal(position),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &event);
    }

    /// Gives the table the focus as the Tab key does.
    void tabIn()
    {
        QApplication::setActiveWindow(&table);
        // Activation alone may already have focused it, not by a key.
        table.clearFocus();
        // The tab reason matters: when the focus arrives through the mouse, the key tests expect
        // the current row to stay unmarked.
        table.setFocus(Qt::TabFocusReason);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&table, Qt::Key(key), modifiers);
    }

    int currentRowId() const
    {
        const std::optional<IndexPath> current = table.currentRow();
        const std::optional<Row> item = current ? dataSource->itemIdentifier(*current) : std::nullopt;
        return item ? item->id : -1;
    }

    /// Whether the focus colour shows at `point` of the viewport, as the table is painted.
    bool markedAt(const QPoint& point)
    {
        // The whole table is grabbed, so widgets floating over the viewport are painted in. The
        // viewport's position turns the viewport point into the table's.
        const QImage picture = table.grab().toImage();
        return picture.pixelColor(table.viewport()->pos() + point) == table.palette().color(QPalette::Highlight);
    }

    /// Rows whose outline shows the focus colour down their left edge, as painted.
    std::vector<int> markedRows()
    {
        std::vector<int> marked;
        for (const IndexPath& indexPath : table.indexPathsForVisibleRows()) {
            // Rows of no height have no pixel to test, so they are skipped. x = 1 is the outline's
            // left edge.
            const QRect row = table.cellForRow(indexPath)->geometry();
            if (row.height() > 0 && markedAt(QPoint(1, row.center().y())))
                marked.push_back(indexPath.row);
        }
        return marked;
    }

    // Members are destroyed in reverse order: the data source goes first, then the table, and the
    // scheduler and recorder it uses last.
    FakeScheduler scheduler;
    Recorder recorder;
    TableView table;
    std::unique_ptr<DataSource> dataSource;
    int created = 0;
    int provided = 0;
};

TEST_F(TableViewTest, WillDisplayFollowsRowsEnteringTheViewport)
{
    apply(makeRows(30));
    EXPECT_EQ(recorder.takeDisplayed(), rows(0, 7)) << "a row starting at the bottom edge is not shown";

    // The viewport now spans 120 to 520, which holds rows 2 to 10; only 8 to 10 are new.
    table.setContentOffset(QPoint(0, 120));
    EXPECT_EQ(recorder.takeDisplayed(), rows(8, 10));

    // At 500 px high it reaches 620, adding rows 11 and 12. Row 12 starts at 600.
    table.resize(300, 500);
    EXPECT_EQ(recorder.takeDisplayed(), rows(11, 12));

    // 20 to 520 brings rows 0 and 1 back, and they are announced anew.
    table.setContentOffset(QPoint(0, 20));
    EXPECT_EQ(recorder.takeDisplayed(), rows(0, 1)) << "rows scrolled back in are shown again";

    // A row inserted at the top pushes the row above the viewport into it; the rows already
    // shown keep their widgets and are not announced again.
    QList<Row> items = makeRows(30);
    // Row { 100 } takes 0 to 50 at offset 20. Items 0 to 9 move down a row and stay in view, so
    // only row 0 is announced.
    items.prepend({ 100 });
    apply(items);
    EXPECT_EQ(recorder.takeDisplayed(), rows(0, 0));
    EXPECT_EQ(rowIdAt(0), 100);
    EXPECT_EQ(rowIdAt(1), 0);
}

TEST_F(TableViewTest, EmptyAndHiddenTablesAnnounceNothing)
{
    apply({});
    EXPECT_TRUE(recorder.displayed.empty());
    // With no rows the content has no height at all.
    EXPECT_EQ(table.contentSize().height(), 0);

    table.hide();
    // While hidden, applying builds no cells. Showing announces the whole list of five at once.
    apply(makeRows(5));
    EXPECT_TRUE(recorder.displayed.empty());
    EXPECT_EQ(table.cellForRow({ 0, 0 }), nullptr);
    table.show();
    EXPECT_EQ(recorder.takeDisplayed(), rows(0, 4));
}

TEST_F(TableViewTest, ApplyKeepsTheWidgetsOfEqualItems)
{
    apply(makeRows(6));
    std::map<int, TableViewCell*> before;
    for (int row = 0; row < 6; ++row)
        before[rowIdAt(row)] = table.cellForRow({ 0, row });
    provided = 0;

    // 5 goes, 3 changes, 42 arrives.
    apply({ { 42 }, { 0 }, { 1 }, { 2 }, { 3, 50, 1 }, { 4 } });

    EXPECT_EQ(provided, 2) << "only the new and the changed item are asked for";
    EXPECT_EQ(table.cellForRow({ 0, 1 }), before[0]);
    EXPECT_EQ(table.cellForRow({ 0, 2 }), before[1]);
    EXPECT_EQ(table.cellForRow({ 0, 3 }), before[2]);
    EXPECT_EQ(table.cellForRow({ 0, 5 }), before[4]);
    EXPECT_EQ(rowIdAt(0), 42);
    EXPECT_EQ(rowIdAt(4), 3);
    EXPECT_EQ(table.findChildren<HintCell*>().size(), 6) << "the widgets of the removed and the old row serve the new ones";
}

TEST_F(TableViewTest, DuplicateItemsPairUpInOrder)
{
    apply({ { 1 }, { 2 } });
    TableViewCell* first = table.cellForRow({ 0, 0 });
    provided = 0;

    // The first 1 pairs with the old 1 and keeps its widget. Only the second 1 needs a new cell
    // from the provider.
    apply({ { 1 }, { 1 }, { 2 } });

    EXPECT_EQ(table.numberOfRows(0), 3);
    EXPECT_EQ(table.cellForRow({ 0, 0 }), first);
    EXPECT_EQ(provided, 1);
    EXPECT_EQ(rowIdAt(1), 1);
}

TEST_F(TableViewTest, RowsOfHeightZeroTakeNoSpaceButAreAnnounced)
{
    QList<Row> items = makeRows(30);
    items[1].height = 0;
    items[29].height = 0;
    // The hook reads heights from the same list that is applied, so row i's height is
    // items[i].height.
    recorder.rowHeight = [&items](const IndexPath& indexPath) { return items[indexPath.row].height; };
    apply(items);

    EXPECT_EQ(table.rectForRow({ 0, 1 }).height(), 0);
    // Row 0 takes 0 to 50 and row 1 none, so row 2 starts at 50.
    EXPECT_EQ(table.rectForRow({ 0, 2 }).top(), 50);
    ASSERT_NE(table.cellForRow({ 0, 1 }), nullptr);
    // The zero-height row still has a cell, which is hidden so it paints nothing.
    EXPECT_FALSE(table.cellForRow({ 0, 1 })->isVisible());
    // Rows 2 to 8 fill 50 to 400, so nine rows are announced, empty row 1 among them.
    EXPECT_EQ(recorder.takeDisplayed(), rows(0, 8));

    // An empty last row is still reached at the end of the list, where paging looks for it.
    table.scrollToRow({ 0, 29 }, TableView::ScrollPosition::bottom, false);
    const auto shown = recorder.takeDisplayed();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (IndexPath { 0, 29 }));
}

TEST_F(TableViewTest, CellsAreReusedPerIdentifierAndStayFew)
{
    int madeOther = 0;
    table.registerCell("other", [&madeOther] {
        ++madeOther;
        return new OtherCell;
    });
    int wrongKind = 0;
    dataSource = std::make_unique<DataSource>(table, [&](TableView& tableView, const IndexPath& indexPath, const Row& row) {
        // Every third id uses the other identifier, so both pools are used in turn while
        // scrolling.
        const bool other = row.id % 3 == 0;
        auto* cell = static_cast<HintCell*>(tableView.dequeueReusableCell(other ? "other" : "row", indexPath));
        // Adds one whenever the dequeued cell's class is not the one its identifier was registered
        // with.
        wrongKind += (dynamic_cast<OtherCell*>(cell) != nullptr) != other;
        // Heights of 30 to 60 px vary by id, so rows enter and leave at uneven offsets.
        cell->preferredHeight = 30 + (row.id % 4) * 10;
        cell->rowId = row.id;
        return cell;
    });
    apply(makeRows(500));
    int shownWrongly = 0;
    // Steps of 130 px go down through most of the roughly 22500 px of rows.
    for (int offset = 0; offset < 20000; offset += 130) {
        table.setContentOffset(QPoint(0, offset));
        const QList<TableViewCell*> onRows = table.visibleCells();
        for (HintCell* cell : table.findChildren<HintCell*>())
            shownWrongly += cell->isVisible() != onRows.contains(cell);
    }

    EXPECT_EQ(shownWrongly, 0) << "cells that left their rows are hidden, those on rows shown";
    EXPECT_EQ(wrongKind, 0);
    // 400 px show at most 14 rows of at least 30 px; each kind needs at most that many.
    EXPECT_LE(created, 15);
    EXPECT_LE(madeOther, 15);
    int reuses = 0;
    for (HintCell* cell : table.findChildren<HintCell*>())
        reuses += cell->reuses;
    // 500 rows served by at most 30 cells force hundreds of recyclings, each counted by
    // prepareForReuse.
    EXPECT_GT(reuses, 400);
    // An identifier never registered gives no cell.
    EXPECT_EQ(table.dequeueReusableCell("unknown", { 0, 0 }), nullptr);
}

TEST_F(TableViewTest, AutomaticHeightsAreMeasuredWhenRowsShow)
{
    table.setEstimatedRowHeight(100);
    QList<Row> items;
    for (int id = 0; id < 100; ++id)
        items.append({ id, 20 + (id % 7) * 10 });
    apply(items);

    // Row 1's item asks for 20 + 10 = 30, measured when it showed.
    EXPECT_EQ(table.rectForRow({ 0, 1 }).height(), 30);
    EXPECT_EQ(table.rectForRow({ 0, 90 }).height(), 100) << "rows not yet seen count with the estimate";

    // Changed content counts after endUpdates.
    auto* cell = static_cast<HintCell*>(table.cellForRow({ 0, 1 }));
    // The cell's new size hint only counts once endUpdates asks the table to measure again.
    cell->preferredHeight = 80;
    table.beginUpdates();
    EXPECT_EQ(table.rectForRow({ 0, 1 }).height(), 30);
    table.endUpdates();
    EXPECT_EQ(table.rectForRow({ 0, 1 }).height(), 80);
    // Row 0 is 20 high and row 1 now 80, so row 2 starts at 100.
    EXPECT_EQ(table.rectForRow({ 0, 2 }).top(), 100);
}

TEST_F(TableViewTest, HeightsFollowTheWidth)
{
    class TextCell : public TableViewCell {
    public:
        TextCell()
        {
            auto* layout = new QVBoxLayout(this);
            // Forty wrapped words take more lines at a narrower width, so the row's height depends
            // on the width.
            label = new QLabel(QString("word ").repeated(40), this);
            label->setWordWrap(true);
            layout->addWidget(label);
        }
        QLabel* label;
    };
    table.registerCell("text", [] { return new TextCell; });
    dataSource = std::make_unique<DataSource>(table, [](TableView& tableView, const IndexPath& indexPath, const Row&) {
        return tableView.dequeueReusableCell("text", indexPath);
    });
    apply(makeRows(3));
    const int wide = table.rectForRow({ 0, 0 }).height();

    table.resize(150, 400);
    EXPECT_GT(table.rectForRow({ 0, 0 }).height(), wide);
    // QRect::bottom is top + height - 1, so rows touch with no gap: the next top is bottom + 1.
    EXPECT_EQ(table.rectForRow({ 0, 1 }).top(), table.rectForRow({ 0, 0 }).bottom() + 1);
}

/// A row whose text sits two widgets deep, as in a message row: a bubble inside a container.
class NestedTextCell : public TableViewCell {
public:
    NestedTextCell()
    {
        auto* root = new QHBoxLayout(this);
        root->setContentsMargins(12, 6, 12, 14);
        auto* container = new QWidget(this);
        root->addWidget(container);
        auto* containerLayout = new QHBoxLayout(container);
        containerLayout->setContentsMargins(0, 0, 0, 0);
        auto* bubble = new QWidget(container);
        containerLayout->addWidget(bubble);
        auto* bubbleLayout = new QVBoxLayout(bubble);
        bubbleLayout->setContentsMargins(12, 10, 12, 10);
        label = new Label(bubble);
        label->setWordWrap(true);
        bubbleLayout->addWidget(label);
    }
    Label* label;
};

/// One to five lines of text at the table's width, another for each version of the row.
QString nestedText(const Row& row)
{
    // The word count is 4 + 9k for k from 0 to 4, so 4 to 40 words. Each version adds 3 to k
    // modulo 5, so every new version changes the length. Id 1 has 22 words at version 0 and 4 at
    // version 1.
    return QStringLiteral("word ").repeated(4 + ((row.id * 7 + row.version * 3) % 5) * 9);
}

TEST_F(TableViewTest, RowHeightsFollowTheirTextThroughQuickChangesAndWidths)
{
    table.registerCell("nested", [] { return new NestedTextCell; });
    dataSource = std::make_unique<DataSource>(table, [](TableView& tableView, const IndexPath& indexPath, const Row& row) {
        auto* cell = static_cast<NestedTextCell*>(tableView.dequeueReusableCell("nested", indexPath));
        cell->label->setText(nestedText(row));
        return cell;
    });
    // Each visible row as high as a row built afresh for its text; none clipped.
    const auto expectRowsFitTheirText = [this](const char* when) {
        SCOPED_TRACE(when);
        // The items are read from the data source's current snapshot, so row i is compared with
        // the text it holds now.
        const QList<Row> items = dataSource->snapshot().itemIdentifiers();
        for (const IndexPath& indexPath : table.indexPathsForVisibleRows()) {
            // An unparented cell built afresh gives the height the text needs at the row's width,
            // free of any state a reused cell carries.
            NestedTextCell fresh;
            fresh.label->setText(nestedText(items.at(indexPath.row)));
            const int expected = preferredHeight(fresh, table.rectForRow(indexPath).width());
            EXPECT_EQ(table.rectForRow(indexPath).height(), expected) << "row " << indexPath.row;
            EXPECT_EQ(table.cellForRow(indexPath)->height(), expected) << "row " << indexPath.row;
        }
    };

    QList<Row> items = makeRows(6);
    apply(items);
    expectRowsFitTheirText("first rows");

    // Sends in quick succession, each also changing an earlier row's text, with no turn of the
    // event loop between them: the cells of changed rows are filled again at once.
    for (int step = 0; step < 12; ++step) {
        // Each step prepends a new row and bumps the version of one of the four rows just below
        // it.
        items.prepend({ 100 + step });
        items[1 + step % 4].version += 1;
        apply(items);
        // The width changes in the middle of the run, so heights measured at 300 px must be
        // measured again at 220 and then at 300.
        if (step == 6)
            table.resize(220, 400);
        if (step == 9)
            table.resize(300, 400);
    }
    expectRowsFitTheirText("after quick changes");
    table.setContentOffset(QPoint(0, 300));
    table.setContentOffset(QPoint(0, 0));
    expectRowsFitTheirText("scrolled away and back");
    // Running the event loop checks that nothing posted earlier changes the heights afterwards.
    QCoreApplication::processEvents();
    expectRowsFitTheirText("after the event loop ran");
}

TEST_F(TableViewTest, RowsKeepTheirWidthWhetherTheScrollBarShowsOrNot)
{
    // A list that grows just past the viewport brings the bar; a bar that took room would narrow
    // every row and have it measured again.
    class WidthCell : public TableViewCell {
    public:
        bool hasHeightForWidth() const override { return true; }
        int heightForWidth(int width) const override
        {
            // Records every width the table measures at, so the test sees how often and how wide
            // rows are measured.
            widths->push_back(width);
            return 50;
        }
        std::vector<int>* widths = nullptr;
    };
    std::vector<int> widths;
    table.registerCell("width", [&widths] {
        auto* cell = new WidthCell;
        cell->widths = &widths;
        return cell;
    });
    dataSource = std::make_unique<DataSource>(table, [](TableView& tableView, const IndexPath& indexPath, const Row&) {
        return tableView.dequeueReusableCell("width", indexPath);
    });
    const int fullWidth = table.width();

    // Seven rows of 50 px take 350 of the 400, so no scroll bar shows.
    apply(makeRows(7));
    QCoreApplication::processEvents();
    ASSERT_FALSE(table.verticalScrollBar()->isVisible());
    EXPECT_EQ(table.rectForRow({ 0, 0 }).width(), fullWidth);
    EXPECT_EQ(table.cellForRow({ 0, 0 })->width(), fullWidth);

    // Nine rows take 450, so the bar shows. The first seven are kept and not measured again, and
    // only row 7 (350 to 400) is new in view, which makes eight measurements.
    apply(makeRows(9));
    QCoreApplication::processEvents();
    ASSERT_TRUE(table.verticalScrollBar()->isVisible());
    EXPECT_EQ(table.viewport()->width(), fullWidth);
    EXPECT_EQ(table.rectForRow({ 0, 0 }).width(), fullWidth);
    EXPECT_EQ(table.cellForRow({ 0, 0 })->width(), fullWidth);
    EXPECT_EQ(widths, std::vector<int>(8, fullWidth)) << "each row shown measured once, at the full width";

    // The bar lies over the rows' right edge, in the table, and scrolls with the mouse.
    QScrollBar& bar = *table.verticalScrollBar();
    // The bar's top left is mapped into the table, so its rectangle can be checked against the
    // table's own.
    const QRect barRect(bar.mapTo(&table, QPoint(0, 0)), bar.size());
    EXPECT_TRUE(table.rect().contains(barRect));
    EXPECT_EQ(barRect.right(), table.rect().right());
    EXPECT_LE(barRect.width(), 12);
    EXPECT_EQ(bar.width(), barRect.width());
    // The option is filled as the bar fills its own, so the style returns the handle's rectangle
    // as painted.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    ASSERT_FALSE(handle.isEmpty());
    // Dragging the handle 30 px down must move the rows.
    QTest::mousePress(&bar, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(&bar, handle.center() + QPoint(0, 30));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, handle.center() + QPoint(0, 30));
    EXPECT_GT(table.contentOffset().y(), 0) << "the handle drags the rows";
    const int dragged = table.contentOffset().y();
    // A click 2 px above the bar's bottom falls below the handle, in the page area.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 2));
    EXPECT_GT(table.contentOffset().y(), dragged) << "a click under the handle pages down";
}

TEST_F(TableViewTest, KeepingTheReadingPositionHoldsTheTopmostKeptRowInPlace)
{
    // Rows are 50 high; 120 px down, row 2 is the topmost row shown, its top 20 px above the edge.
    struct Case {
        const char* name;
        int offset;
        std::function<QList<Row>(QList<Row>)> change;
        int topRowId;  // of the row at the top edge afterwards
        int topRowY;   // its top, relative to the top edge
    };
    const Case cases[] {
        { "rows inserted above stay above",
          120, [](QList<Row> items) { return QList<Row> { { 100 }, { 101 }, { 102 } } + items; }, 2, -20 },
        { "rows inserted below change nothing",
          120, [](QList<Row> items) { return items + QList<Row> { { 100 } }; }, 2, -20 },
        { "a changed top row hands over to the next one shown",
          120,
          [](QList<Row> items) {
              // Row 2 becomes a new item, so the next row anchors. The new row 2 is also 50 high,
              // so the top edge still cuts it 20 px down.
              items[2].version = 1;
              return QList<Row> { { 100 } } + items;
          },
          2, -20 },
        { "rows removed above pull nothing up",
          120, [](QList<Row> items) { return items.mid(2); }, 2, -20 },
        { "at the top the new rows show",
          0, [](QList<Row> items) { return QList<Row> { { 100 } } + items; }, 100, 0 },
    };
    table.setKeepsReadingPosition(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(makeRows(30));
        table.setContentOffset(QPoint(0, c.offset));
        apply(c.change(makeRows(30)));
        // indexPathForRow takes viewport points, so y = 0 is the row at the top edge. rectForRow
        // is in content coordinates, hence the offset subtracted below.
        const std::optional<IndexPath> top = table.indexPathForRow(QPoint(10, 0));
        ASSERT_TRUE(top.has_value());
        EXPECT_EQ(rowIdAt(top->row), c.topRowId);
        EXPECT_EQ(table.rectForRow(*top).top() - table.contentOffset().y(), c.topRowY);
        // Emptying the list between cases makes the next makeRows(30) a fresh list rather than a
        // kept one.
        apply({});
    }

    // Off, the rows on screen move down by what came in above them.
    table.setKeepsReadingPosition(false);
    apply(makeRows(30));
    table.setContentOffset(QPoint(0, 120));
    apply(QList<Row> { { 100 } } + makeRows(30));
    // Without keeping, the offset stays at 120. The new row pushes everything down 50, so row 2
    // now holds id 1.
    EXPECT_EQ(rowIdAt(table.indexPathForRow(QPoint(10, 0))->row), 1);
}

struct ScrollCase {
    TableView::ScrollPosition position;
    int row;
    // Only the none position reads expectedTop; the other positions have their own rule in the
    // switch.
    int expectedTop;  // of the row in the viewport; -1 for the bottom rule
};

void PrintTo(const ScrollCase& scrollCase, std::ostream* out)
{
    *out << "position " << int(scrollCase.position) << " row " << scrollCase.row;
}

class TableViewScrollTest : public TableViewTest, public ::testing::WithParamInterface<ScrollCase> { };

TEST_P(TableViewScrollTest, ScrollsARowToItsPlace)
{
    // Varying measured heights, insets, and rows far away still at the estimate.
    table.setContentInset({ 20, 0, 10, 0 });
    QList<Row> items;
    for (int id = 0; id < 300; ++id)
        items.append({ id, 30 + (id % 5) * 10 });
    apply(items);

    const ScrollCase& scrollCase = GetParam();
    table.scrollToRow({ 0, scrollCase.row }, scrollCase.position, false);

    TableViewCell* cell = table.cellForRow({ 0, scrollCase.row });
    ASSERT_NE(cell, nullptr);
    const int height = 30 + (scrollCase.row % 5) * 10;
    EXPECT_EQ(cell->height(), height);
    switch (scrollCase.position) {
    case TableView::ScrollPosition::top:
        EXPECT_EQ(cell->y(), 20);
        break;
    case TableView::ScrollPosition::middle:
        // The middle of the 370 px left for rows lies 185 below the inset. Odd heights halve to a
        // fraction, hence the tolerance of 1.
        EXPECT_NEAR(cell->y() + height / 2.0, 20 + (400 - 30) / 2.0, 1);
        break;
    case TableView::ScrollPosition::bottom:
        EXPECT_EQ(cell->y() + height, 390);
        break;
    case TableView::ScrollPosition::none:
        EXPECT_EQ(cell->y(), scrollCase.expectedTop);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, TableViewScrollTest,
                         ::testing::Values(ScrollCase { TableView::ScrollPosition::top, 200, 0 },
                                           ScrollCase { TableView::ScrollPosition::middle, 150, 0 },
                                           ScrollCase { TableView::ScrollPosition::bottom, 250, 0 },
                                           ScrollCase { TableView::ScrollPosition::bottom, 299, 0 },
                                           // Already visible: stays where it is.
                                           ScrollCase { TableView::ScrollPosition::none, 2, 20 + 30 + 40 }));

TEST_F(TableViewTest, ScrollingToTheLastRowAtTheTopStopsAtTheEnd)
{
    apply(makeRows(30));
    table.scrollToRow({ 0, 29 }, TableView::ScrollPosition::top, false);
    const TableViewCell* last = table.cellForRow({ 0, 29 });
    ASSERT_NE(last, nullptr);
    // Rows of 50 px cannot bring the last one to the top. The offset stops at the content's end,
    // so the last row's bottom meets the viewport's bottom.
    EXPECT_EQ(last->geometry().bottom() + 1, 400);
    EXPECT_EQ(table.contentOffset().y(), table.contentSize().height() - 400);
}

TEST_F(TableViewTest, RefreshStartsOnPullWheelAndF5)
{
    RefreshControl control;
    table.setRefreshControl(&control);
    QSignalSpy changed(&control, &RefreshControl::valueChanged);
    apply(makeRows(30));

    // At offset 0 a positive notch pushes past the top. A pull needs a second one.
    wheel(1);
    EXPECT_EQ(changed.count(), 0) << "one wheel step past the top is not yet a pull";
    wheel(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(control.isRefreshing());
    // While refreshing, the list stays down by the spinner's height, so the spinner shows above
    // row 0.
    EXPECT_EQ(table.contentOffset().y(), -control.sizeHint().height()) << "the spinner shows above the rows";
    wheel(2);
    QTest::keyClick(&table, Qt::Key_F5);
    EXPECT_EQ(changed.count(), 1) << "nothing more while refreshing";

    control.endRefreshing();
    EXPECT_EQ(table.contentOffset().y(), 0);
    QTest::keyClick(&table, Qt::Key_F5);
    EXPECT_EQ(changed.count(), 2);
    control.endRefreshing();

    // A drag of the list past the top.
    mouse(QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(100, 90), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    mouse(QEvent::MouseMove, QPoint(100, 120), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(100, 120), Qt::NoButton);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(recorder.selected.empty()) << "a drag selects nothing";
    control.endRefreshing();

    // beginRefreshing from code changes the state without emitting valueChanged.
    control.beginRefreshing();
    EXPECT_EQ(changed.count(), 3) << "starting in code sends nothing";
    control.endRefreshing();

    // Away from the top the wheel only scrolls.
    table.setContentOffset(QPoint(0, 300));
    wheel(3);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_LT(table.contentOffset().y(), 300);
}

TEST_F(TableViewTest, TheWheelOverAWidgetFloatingOverTheRowsPullsAndScrollsAsOverThem)
{
    RefreshControl control;
    table.setRefreshControl(&control);
    QSignalSpy changed(&control, &RefreshControl::valueChanged);
    // A stub over an empty list, a child of the table as the screens float theirs.
    auto* stub = new QWidget(&table);
    stub->setGeometry(table.rect());
    auto* text = new QLabel(QStringLiteral("Something went wrong"), stub);
    text->setGeometry(50, 150, 200, 30);
    stub->show();
    apply({});

    // wheelAt returns the widget that received the event, here the label under the point.
    EXPECT_EQ(test::wheelAt(table, QPoint(100, 160), 1), text);
    EXPECT_EQ(changed.count(), 0) << "one step over the text is not yet a pull";
    test::wheelAt(table, QPoint(100, 160), 1);
    EXPECT_EQ(changed.count(), 1);
    control.endRefreshing();
    // Waiting out the pause ends the wheel run, so the next steps can pull again.
    scheduler.advance(TableView::wheelRunPause);
    EXPECT_EQ(test::wheelAt(table, QPoint(20, 20), 2), stub);
    EXPECT_EQ(changed.count(), 2) << "over the stub's own background";
    control.endRefreshing();

    // Over rows it scrolls them.
    apply(makeRows(30));
    table.setContentOffset(QPoint(0, 300));
    test::wheelAt(table, QPoint(20, 20), 3);
    EXPECT_LT(table.contentOffset().y(), 300);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TableViewTest, ARunOfWheelStepsPastTheTopRefreshesOnceWhateverItsLength)
{
    using std::chrono::milliseconds;
    RefreshControl control;
    table.setRefreshControl(&control);
    int refreshes = 0;
    // The owner's refresh ends a moment after it starts, well inside the run.
    QObject::connect(&control, &RefreshControl::valueChanged, [&] {
        ++refreshes;
        scheduler.postAfter(milliseconds(40), [&] { control.endRefreshing(); });
    });
    apply(makeRows(30));

    struct Step {
        QPoint pixels;  // a high-resolution device's, else none
        QPoint angle;
        Qt::ScrollPhase phase;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        milliseconds interval;
        int refreshes;
    };
    // first and last wrap the repeated steps, as fingers touching down and lifting wrap a
    // touchpad's glide.
    const auto repeated = [](int count, Step step, std::optional<Step> first = {}, std::optional<Step> last = {}) {
        std::vector<Step> steps(size_t(count), step);
        if (first)
            steps.insert(steps.begin(), *first);
        if (last)
            steps.push_back(*last);
        return steps;
    };
    // A notch has an angle of 120 and no pixel delta. A glide step carries both, as a touchpad
    // reports them.
    const Step notch { {}, { 0, 120 }, Qt::NoScrollPhase };
    const Step glide { { 0, 3 }, { 0, 24 }, Qt::ScrollUpdate };
    const Step fingersDown { {}, {}, Qt::ScrollBegin };
    const Step fingersUp { {}, {}, Qt::ScrollEnd };
    const Case cases[] = {
        { "10 notches of a mouse wheel", repeated(10, notch), milliseconds(60), 1 },
        { "80 notches of a mouse wheel", repeated(80, notch), milliseconds(60), 1 },
        { "80 notches turned slowly", repeated(80, notch), TableView::wheelRunPause - milliseconds(1), 1 },
        { "a touchpad's small steps", repeated(400, glide, fingersDown, fingersUp), milliseconds(8), 1 },
        { "a touchpad that tells no phases", repeated(400, Step { { 0, 3 }, { 0, 24 }, Qt::NoScrollPhase }),
          milliseconds(8), 1 },
        { "only momentum after the fingers left", repeated(100, Step { { 0, 3 }, { 0, 24 }, Qt::ScrollMomentum }),
          milliseconds(8), 0 },
    };
    const auto send = [&](const Step& step) {
        const QPoint position(100, 100);
        QWheelEvent event(position, table.viewport()->mapToGlobal(position), step.pixels, step.angle, Qt::NoButton,
                          Qt::NoModifier, step.phase, false);
        QApplication::sendEvent(table.viewport(), &event);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refreshes = 0;
        for (const Step& step : c.steps) {
            send(step);
            scheduler.advance(c.interval);
        }
        EXPECT_EQ(refreshes, c.refreshes);
        // After the pause the refresh has ended and the list is back at 0, so each case starts
        // alike.
        scheduler.advance(TableView::wheelRunPause);
        EXPECT_FALSE(control.isRefreshing());
        EXPECT_EQ(table.contentOffset().y(), 0);
    }

    // The next run is the next pull: after a pause, or at once when fingers touch down anew.
    refreshes = 0;
    for (int i = 0; i < 3; ++i)
        send(notch);
    // 100 ms between the two groups of notches is too short to end the run, so they make one pull.
    scheduler.advance(milliseconds(100));
    for (int i = 0; i < 3; ++i)
        send(notch);
    EXPECT_EQ(refreshes, 1) << "a run, not a pause";
    scheduler.advance(TableView::wheelRunPause);
    for (int i = 0; i < 3; ++i)
        send(notch);
    EXPECT_EQ(refreshes, 2);
    scheduler.advance(TableView::wheelRunPause);
    for (const Step& step : repeated(60, glide, fingersDown, fingersUp))
        send(step);
    // Each glide starts with fingers touching down, which starts a new run at once, so 100 ms
    // between them gives two pulls.
    scheduler.advance(milliseconds(100));
    for (const Step& step : repeated(60, glide, fingersDown, fingersUp))
        send(step);
    EXPECT_EQ(refreshes, 4);

    // A drag held past the top pulls once, also when its refresh ends while it goes on.
    scheduler.advance(TableView::wheelRunPause);
    mouse(QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton);
    // The drag goes 240 px in steps 30 ms apart. Its refresh ends after 40 ms while the drag goes
    // on, yet it pulls only once.
    for (int y = 60; y <= 300; y += 10) {
        mouse(QEvent::MouseMove, QPoint(100, y), Qt::LeftButton);
        scheduler.advance(milliseconds(30));
    }
    mouse(QEvent::MouseButtonRelease, QPoint(100, 300), Qt::NoButton);
    EXPECT_EQ(refreshes, 5);
}

TEST_F(TableViewTest, OneRefreshControlServesTwoTables)
{
    TableView other;
    other.resize(300, 400);
    other.show();
    RefreshControl control;
    table.setRefreshControl(&control);
    other.setRefreshControl(&control);
    QSignalSpy changed(&control, &RefreshControl::valueChanged);
    apply(makeRows(30));

    QTest::keyClick(&table, Qt::Key_F5);
    EXPECT_EQ(changed.count(), 1);
    // The shared control moves into the viewport of the table that refreshed, and only that table
    // moves down.
    EXPECT_EQ(control.parentWidget(), table.viewport()) << "shown in the table that was pulled";
    EXPECT_EQ(table.contentOffset().y(), -control.sizeHint().height());
    EXPECT_EQ(other.contentOffset().y(), 0);
    control.endRefreshing();

    QTest::keyClick(&other, Qt::Key_F5);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(control.parentWidget(), other.viewport());
    control.endRefreshing();
    EXPECT_EQ(other.contentOffset().y(), 0);
}

TEST_F(TableViewTest, WheelRunsEndAsADragAfterAPause)
{
    apply(makeRows(30));
    // Leaves the list away from both ends, so the notches only scroll.
    table.setContentOffset(QPoint(0, 500));
    wheel(-1);
    wheel(-1);
    // Each notch here moves the list by 60 px: two down give -120.
    EXPECT_EQ(table.panTranslation().y(), -120);
    scheduler.advance(std::chrono::milliseconds(200));
    wheel(1);
    // 200 ms after the last notch the run still goes on, so the notch up adds +60 to the same
    // translation.
    EXPECT_EQ(table.panTranslation().y(), -60);
    EXPECT_EQ(recorder.endedDrags, 0);
    scheduler.advance(std::chrono::milliseconds(300));
    // 300 ms without a step ends the run, which the delegate hears as a drag ending.
    EXPECT_EQ(recorder.endedDrags, 1);
}

TEST_F(TableViewTest, ClicksSelectAndMenusAreRequestedPerRow)
{
    apply(makeRows(30));

    // y = 125 lies in row 2, which spans 100 to 150.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(10, 125));
    EXPECT_EQ(recorder.selected, rows(2, 2));
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath { 0, 2 }));
    EXPECT_TRUE(table.cellForRow({ 0, 2 })->isSelected());
    table.deselectRow({ 0, 2 }, true);
    EXPECT_FALSE(table.indexPathForSelectedRow());
    EXPECT_FALSE(table.cellForRow({ 0, 2 })->isSelected());

    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 175), table.viewport()->mapToGlobal(QPoint(10, 175)));
    // y = 175 lies in row 3.
    QApplication::sendEvent(table.viewport(), &rightClick);
    EXPECT_EQ(recorder.menus, rows(3, 3));

    // Held for the full time: a menu, and no selection on release.
    mouse(QEvent::MouseButtonPress, QPoint(10, 60), Qt::LeftButton);
    // Press at y = 60, in row 1. One millisecond short of the hold time, no menu has been asked
    // for yet.
    scheduler.advance(std::chrono::milliseconds(TableView::pressAndHoldMilliseconds - 1));
    EXPECT_EQ(recorder.menus.size(), 1u);
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(recorder.menus, (std::vector<IndexPath> { { 0, 3 }, { 0, 1 } }));
    mouse(QEvent::MouseButtonRelease, QPoint(10, 60), Qt::NoButton);
    // After a hold opens the menu, the release does not select its row.
    EXPECT_EQ(recorder.selected.size(), 1u);

    // A short press is a click, and its timer does nothing later.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(10, 60));
    // The later second shows that the short press's timer opened no menu.
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_EQ(recorder.menus.size(), 2u);
    EXPECT_EQ(recorder.selected.back(), (IndexPath { 0, 1 }));
}

TEST_F(TableViewTest, KeysAndTheWheelGoingOnAtAnEndOfTheListSaySo)
{
    // The last row is a deleted message's, of no height: the keys stop above it, and it is in
    // view at the bottom all the same.
    QList<Row> items = makeRows(30);
    // Row 29 has no height, so row 28 is the last that can be current.
    items[29].height = 0;
    recorder.rowHeight = [&items](const IndexPath& indexPath) { return items[indexPath.row].height; };
    apply(items);
    tabIn();
    // After tabbing in at offset 0, row 0 is in view and row 29, at 1450, is not.
    EXPECT_TRUE(table.isRowInView({ 0, 0 }));
    EXPECT_FALSE(table.isRowInView({ 0, 29 }));

    using Ends = std::vector<TableEnd>;
    const Ends top { TableEnd::top };
    const Ends bottom { TableEnd::bottom };
    struct Press {
        int key;
        Ends ends;
        int currentRow;
    };
    // Home and Up on row 0, and PageUp arriving at it, report the top. Keys moving onto row 28 or
    // trying to go past it report the bottom. PageUp from 28 moves eight 50-px rows to 20, one
    // viewport's worth.
    const Press presses[] = {
        { Qt::Key_Home, top, 0 },        { Qt::Key_Up, top, 0 },
        { Qt::Key_Down, {}, 1 },         { Qt::Key_PageUp, top, 0 },
        { Qt::Key_End, bottom, 28 },     { Qt::Key_Down, bottom, 28 },
        { Qt::Key_PageDown, bottom, 28 }, { Qt::Key_Up, {}, 27 },
        { Qt::Key_Down, bottom, 28 },    { Qt::Key_PageUp, {}, 20 },
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        key(press.key);
        EXPECT_EQ(std::exchange(recorder.ends, {}), press.ends);
        EXPECT_EQ(table.currentRow(), (IndexPath { 0, press.currentRow }));
    }
    key(Qt::Key_End);
    recorder.ends.clear();
    // Zero-height row 29 sits at the content's very end, so it counts as in view once the list is
    // at its bottom.
    EXPECT_TRUE(table.isRowInView({ 0, 29 }));
    EXPECT_FALSE(table.isRowInView({ 0, 0 }));

    // The wheel: a step down at the bottom, not one that still scrolls, nor momentum.
    const auto step = [&](int notches, Qt::ScrollPhase phase) {
        const QPoint position(100, 100);
        QWheelEvent event(position, table.viewport()->mapToGlobal(position), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, phase, false);
        QApplication::sendEvent(table.viewport(), &event);
        // Each step returns only the ends it caused and clears the list.
        return std::exchange(recorder.ends, {});
    };
    EXPECT_EQ(step(-1, Qt::NoScrollPhase), bottom);
    EXPECT_EQ(step(-1, Qt::ScrollMomentum), Ends {});
    // A notch up scrolls away from the bottom, so the next notch down only scrolls back without
    // reporting.
    EXPECT_EQ(step(1, Qt::NoScrollPhase), Ends {});
    EXPECT_EQ(step(-1, Qt::NoScrollPhase), Ends {}) << "that step scrolled the list back down";
    EXPECT_EQ(step(-1, Qt::NoScrollPhase), bottom);

    table.hide();
    EXPECT_FALSE(table.isRowInView({ 0, 29 })) << "nothing is in view of a hidden list";
}

TEST_F(TableViewTest, EndShowsTheLastRowHoweverFarTheEstimatedHeightsAreOut)
{
    // A tiny, a close and a huge estimate each put the guessed position of row 59 far from its
    // real one.
    for (const int estimate : { 1, 44, 600 }) {
        SCOPED_TRACE(estimate);
        table.setEstimatedRowHeight(estimate);
        // Emptying first makes the 60 rows new, so none keeps a height measured under the previous
        // estimate.
        apply({});
        apply(makeRows(60));
        table.setContentOffset(QPoint(0, 0));
        tabIn();
        key(Qt::Key_Home);
        key(Qt::Key_End);
        ASSERT_EQ(table.currentRow(), (IndexPath { 0, 59 }));
        ASSERT_TRUE(table.isRowInView({ 0, 59 }));
        EXPECT_EQ(table.cellForRow({ 0, 59 })->geometry().bottom() + 1, 400) << "at the bottom edge";
        EXPECT_EQ(table.contentOffset().y(), table.contentSize().height() - 400);
        // The last announcement is row 59, so the row was shown, not just made current.
        EXPECT_EQ(recorder.takeDisplayed().back(), (IndexPath { 0, 59 }));
    }
}

TEST_F(TableViewTest, KeysMoveAMarkedCurrentRowThatStaysInView)
{
    // Row 4 takes no room (a deleted message): the keys pass it by.
    recorder.rowHeight = [](const IndexPath& indexPath) { return indexPath.row == 4 ? 0 : TableView::automaticDimension; };
    apply(makeRows(30));
    table.setContentOffset(QPoint(0, 120));
    EXPECT_TRUE(markedRows().empty());

    tabIn();
    // At offset 120 row 2 starts at 100, above the edge, so row 3 is the first row whose top
    // shows.
    EXPECT_EQ(table.currentRow(), (IndexPath { 0, 3 })) << "the first row whose top shows, row 2 being cut";
    EXPECT_EQ(markedRows(), std::vector<int> { 3 });

    const struct {
        int key;
        int row;
    } steps[] {
        { Qt::Key_Down, 5 }, { Qt::Key_Up, 3 }, { Qt::Key_Up, 2 }, { Qt::Key_Home, 0 }, { Qt::Key_Up, 0 },
        { Qt::Key_PageDown, 9 }, { Qt::Key_End, 29 }, { Qt::Key_Down, 29 }, { Qt::Key_PageUp, 21 },
    };
    for (const auto& step : steps) {
        key(step.key);
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        EXPECT_EQ(table.currentRow(), (IndexPath { 0, step.row }));
        EXPECT_EQ(markedRows(), std::vector<int> { step.row });
        // rectForRow is in content coordinates, so it is moved by the offset before comparing with
        // the viewport.
        const QRect shown = table.rectForRow({ 0, step.row }).translated(0, -table.contentOffset().y());
        EXPECT_TRUE(table.viewport()->rect().contains(shown)) << "the current row is scrolled into view";
    }
    EXPECT_TRUE(recorder.selected.empty() && recorder.opened.empty()) << "moving opens nothing";

    // The mark shows only while the table has the focus and the keyboard is in use: a click
    // makes its row current unmarked, and the next key marks it.
    QWidget other(&table);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    EXPECT_TRUE(markedRows().empty());
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.cellForRow({ 0, 23 })->geometry().center());
    // A click followed by focus through the mouse makes row 23 current without marking it.
    table.setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(table.currentRow(), (IndexPath { 0, 23 }));
    EXPECT_TRUE(markedRows().empty()) << "the mouse leaves no mark";
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table.currentRow(), (IndexPath { 0, 23 })) << "keys with modifiers are the screen's";
    EXPECT_EQ(markedRows(), std::vector<int> { 23 });
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.cellForRow({ 0, 22 })->geometry().center());
    EXPECT_TRUE(markedRows().empty());
}

TEST_F(TableViewTest, PageKeysMoveAViewOfRowsAndPassOnlyRowsInViewWhateverTheEstimates)
{
    // Rows of 30 to 110 pixels, estimated far below and far above that: counted at their
    // estimates, a page jumped past rows never shown, or crept on a row at a time.
    const int heights[] = { 30, 70, 50, 110 };
    QList<Row> items;
    for (int id = 0; id < 80; ++id)
        items.append({ id, heights[id % 4] });
    const int last = int(items.size()) - 1;
    const auto wholeInView = [&](int row) {
        const QRect shown = table.rectForRow({ 0, row }).translated(0, -table.contentOffset().y());
        // A row counts only when it shows at its measured height and lies wholly inside the
        // viewport. A row drawn at its estimate fails the height check.
        return shown.height() == items[row].height && table.viewport()->rect().contains(shown);
    };

    for (const int estimate : { 1, 44, 600 }) {
        SCOPED_TRACE(estimate);
        table.setEstimatedRowHeight(estimate);
        apply({});
        apply(items);
        table.setContentOffset(QPoint(0, 0));
        tabIn();
        key(Qt::Key_Home);
        for (const auto& [pageKey, end] : { std::pair { Qt::Key_PageDown, last }, std::pair { Qt::Key_PageUp, 0 } }) {
            SCOPED_TRACE(QKeySequence(pageKey).toString().toStdString());
            int presses = 0;
            // 80 presses is more than any page size could need for 80 rows, so a stuck key ends
            // the loop instead of hanging the test.
            while (table.currentRow() != IndexPath { 0, end } && presses++ < 80) {
                const int from = table.currentRow()->row;
                key(pageKey);
                const int to = table.currentRow()->row;
                const int step = to > from ? 1 : -1;
                // Every press moves the current row toward the end being approached, never back.
                ASSERT_EQ(step, end > from ? 1 : -1) << "from row " << from;
                // The rows passed over and the new current row show whole, so none goes by unseen;
                // and a view holds no more of them than that.
                std::vector<int> unseen;
                int span = 0;
                for (int row = from + step; row != to + step; row += step) {
                    if (!wholeInView(row))
                        unseen.push_back(row);
                    span += items[row].height;
                }
                EXPECT_EQ(unseen, std::vector<int> {}) << "from " << from << " to " << to;
                // Unless the end was reached, the next row would have overflowed the viewport, so
                // the page was as full as it could be.
                if (to != end)
                    EXPECT_GT(span + items[to + step].height, table.viewport()->height()) << "from " << from << " to " << to;
            }
            EXPECT_EQ(table.currentRow(), (IndexPath { 0, end }));
        }

        // From a current row out of view, the rows passed come into view all the same.
        table.setContentOffset(QPoint(0, table.rectForRow({ 0, 30 }).top()));
        key(Qt::Key_PageDown);
        const int reached = table.currentRow()->row;
        EXPECT_GT(reached, 1);
        for (int row = 1; row <= reached; ++row)
            EXPECT_TRUE(wholeInView(row)) << row;
    }
}

TEST_F(TableViewTest, KeysStopAtAGapInTheRowsAndAskThere)
{
    // Rows 12 to 19 are still to come between rows 11 and 12: the keys go up to either side of
    // the gap, ask for them as long as they are held there, and go on once they came.
    bool gap = true;
    // While gap is true, the delegate says rows are missing after row 11, so keys cannot pass
    // between rows 11 and 12.
    recorder.missingAfter = [&gap](const IndexPath& indexPath) { return gap && indexPath.row == 11; };
    apply(makeRows(40));
    tabIn();
    using Push = std::pair<IndexPath, TableEnd>;
    const struct {
        int key;
        int row;
        // From 0, PageDown passes rows 1 to 8, 400 px. The next stops at 11 and asks for rows
        // after it, as does each further press there. From 39 the PageUps go down by eight rows
        // until 12, where they ask above the gap. Home jumps straight to 0 without asking.
        std::vector<Push> pushes;
    } presses[] {
        { Qt::Key_PageDown, 8, {} },
        { Qt::Key_PageDown, 11, { { { 0, 11 }, TableEnd::bottom } } },
        { Qt::Key_PageDown, 11, { { { 0, 11 }, TableEnd::bottom } } },
        { Qt::Key_Down, 11, { { { 0, 11 }, TableEnd::bottom } } },
        { Qt::Key_Up, 10, {} },
        { Qt::Key_End, 39, {} },
        { Qt::Key_PageUp, 31, {} },
        { Qt::Key_PageUp, 23, {} },
        { Qt::Key_PageUp, 15, {} },
        { Qt::Key_PageUp, 12, { { { 0, 12 }, TableEnd::top } } },
        { Qt::Key_Up, 12, { { { 0, 12 }, TableEnd::top } } },
        { Qt::Key_Home, 0, {} },
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        key(press.key);
        EXPECT_EQ(table.currentRow(), (IndexPath { 0, press.row }));
        EXPECT_EQ(std::exchange(recorder.gapPushes, {}), press.pushes);
    }

    gap = false;
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    // Once the gap is filled, two pages of eight go from 0 to 16.
    EXPECT_EQ(table.currentRow(), (IndexPath { 0, 16 }));
    EXPECT_TRUE(recorder.gapPushes.empty());
}

TEST_F(TableViewTest, AnEmptyListWithTheFocusIsMarkedAsAWholeAboveWhatFloatsOverIt)
{
    apply({});
    tabIn();
    // An empty list has no row to mark, so the mark is looked for on the viewport's left edge,
    // halfway down.
    const QPoint leftEdge(1, table.viewport()->height() / 2);
    EXPECT_TRUE(markedAt(leftEdge));

    // An empty-list message laid over the rows afterwards leaves the mark on top.
    auto* stub = new QLabel(QStringLiteral("Nothing here"), &table);
    // An opaque label laid over everything still leaves the mark painted on top.
    stub->setAutoFillBackground(true);
    stub->setGeometry(table.rect());
    stub->show();
    EXPECT_TRUE(markedAt(leftEdge));

    table.clearFocus();
    EXPECT_FALSE(markedAt(leftEdge));
}

TEST_F(TableViewTest, EnterOpensTheCurrentRowAsAClickWould)
{
    apply(makeRows(10));
    // Without focus or a current row, Enter does nothing.
    key(Qt::Key_Return);
    EXPECT_TRUE(recorder.selected.empty() && recorder.opened.empty()) << "no current row yet";

    tabIn();
    // Tabbing in at the top makes row 0 current, so Down moves to row 1.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(recorder.selected, rows(1, 1));
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath { 0, 1 }));
    EXPECT_TRUE(recorder.opened.empty());

    // Rows that a click does not select open through the delegate's primary action.
    table.setAllowsSelection(false);
    key(Qt::Key_Down);
    // Enter on the keypad carries the keypad modifier and still opens the row.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(recorder.opened, rows(2, 2));
    EXPECT_EQ(recorder.selected.size(), 1u);
}

TEST_F(TableViewTest, TheMenuKeyOpensTheCurrentRowsMenuAtTheRow)
{
    apply(makeRows(30));
    tabIn();
    key(Qt::Key_End);
    // The pointer is put far from row 29, so a menu placed at the pointer would miss the row.
    QCursor::setPos(table.viewport()->mapToGlobal(QPoint(5, 5)));
    auto rowOnScreen = [this](int row) {
        return QRect(table.viewport()->mapToGlobal(table.cellForRow({ 0, row })->geometry().topLeft()),
                     table.cellForRow({ 0, row })->size());
    };

    // Each key on its own: the menu key and Shift+F10 open the menu, F10 alone or with another
    // modifier does not.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<IndexPath> menus;
    } presses[] {
        { Qt::Key_Menu, Qt::NoModifier, { { 0, 29 } } },
        { Qt::Key_Up, Qt::NoModifier, { { 0, 29 } } },
        { Qt::Key_F10, Qt::NoModifier, { { 0, 29 } } },
        { Qt::Key_F10, Qt::ControlModifier, { { 0, 29 } } },
        { Qt::Key_F10, Qt::ShiftModifier, { { 0, 29 }, { 0, 28 } } },
    };
    for (const auto& press : presses) {
        key(press.key, press.modifiers);
        // Presses are cumulative, so each expected list holds every menu asked for so far. Up
        // moved to row 28 before Shift+F10.
        EXPECT_EQ(recorder.menus, press.menus) << QKeySequence(QKeyCombination(press.modifiers, press.key)).toString().toStdString();
    }
    ASSERT_EQ(recorder.menuPositions.size(), 2u);
    EXPECT_TRUE(rowOnScreen(29).contains(recorder.menuPositions[0]));
    EXPECT_TRUE(rowOnScreen(28).contains(recorder.menuPositions[1]));

    // Where the platform sends the key as a menu event too, the row's menu opens once, and not
    // at the pointer the event names.
    recorder.popsUpMenus = true;
    // A keyboard menu event names a position near the pointer, yet the menu must open at the
    // current row.
    QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(5, 5), table.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&table, &fromKey);
    ASSERT_EQ(recorder.menus.size(), 3u);
    EXPECT_EQ(recorder.menus.back(), (IndexPath { 0, 28 }));
    EXPECT_TRUE(rowOnScreen(28).contains(recorder.menuPositions.back()));
    ASSERT_TRUE(recorder.popup && recorder.popup->isVisible());
    QContextMenuEvent again(QContextMenuEvent::Keyboard, QPoint(5, 5), table.viewport()->mapToGlobal(QPoint(5, 5)));
    // While the first popup shows, a second keyboard menu event opens nothing more.
    QApplication::sendEvent(&table, &again);
    EXPECT_EQ(recorder.menus.size(), 3u);
    recorder.popup->close();

    // A row scrolled away is brought back before its menu opens.
    table.setContentOffset(QPoint(0, 0));
    key(Qt::Key_Menu);
    EXPECT_EQ(recorder.menus.back(), (IndexPath { 0, 28 }));
    EXPECT_TRUE(rowOnScreen(28).contains(recorder.menuPositions.back()));
    recorder.popup->close();
}

TEST_F(TableViewTest, TheCurrentRowFollowsItsItemAcrossChanges)
{
    // Items of height 0 make rows without room, as deleted messages do.
    recorder.rowHeight = [this](const IndexPath& indexPath) {
        const std::optional<Row> item = dataSource->itemIdentifier(indexPath);
        // Rows whose item is 0 high get no room, as deleted ones do; all others are measured.
        return item && item->height == 0 ? 0 : TableView::automaticDimension;
    };
    const auto without = [](QList<Row> items, int id) {
        items.removeIf([id](const Row& row) { return row.id == id; });
        return items;
    };
    struct Case {
        const char* name;
        int currentId;
        std::function<QList<Row>(QList<Row>)> change;
        int expectedId;  // -1: no current row
    };
    const Case cases[] {
        { "rows inserted above", 3, [](QList<Row> items) { return QList<Row> { { 100 }, { 101 } } + items; }, 3 },
        { "another row deleted", 3, [&](QList<Row> items) { return without(items, 1); }, 3 },
        { "the row itself changed", 3,
          [](QList<Row> items) {
              items[3].version = 1;
              return items;
          },
          3 },
        { "the row changed and moved to the top, as a topic with a new message does", 6,
          [](QList<Row> items) {
              Row moved = items.takeAt(6);
              moved.version = 1;
              return QList<Row> { moved } + items;
          },
          6 },
        { "the row deleted: the next one", 3, [&](QList<Row> items) { return without(items, 3); }, 4 },
        { "the last row deleted: the one above", 9, [&](QList<Row> items) { return without(items, 9); }, 8 },
        { "the row deleted in place", 3,
          [](QList<Row> items) {
              // { 3, 0 } keeps the id but is 0 high, a new item without room, so the current row
              // moves on to id 4.
              items[3] = { 3, 0 };
              return items;
          },
          4 },
        { "a new list keeps the place", 3,
          [](QList<Row> items) {
              // Every id changes, so no item matches and the current row stays at row 3, now id
              // 103.
              for (Row& row : items)
                  row.id += 100;
              return items;
          },
          103 },
        { "no rows left", 3, [](QList<Row>) { return QList<Row> {}; }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(makeRows(10));
        // Row { id } equals the makeRows item with that id, so the data source finds its path.
        table.setCurrentRow(dataSource->indexPath({ c.currentId }));
        ASSERT_EQ(currentRowId(), c.currentId);
        apply(c.change(makeRows(10)));
        EXPECT_EQ(currentRowId(), c.expectedId);
        apply({});
    }

    // The mark goes along with the row.
    apply(makeRows(10));
    tabIn();
    table.setCurrentRow(IndexPath { 0, 2 });
    apply(QList<Row> { { 100 } } + makeRows(10));
    // The new row at the top pushes the current item from row 2 to row 3, and the mark goes with
    // it.
    EXPECT_EQ(markedRows(), std::vector<int> { 3 });
}

TEST_F(TableViewTest, SelectionFollowsItsItemAcrossApplies)
{
    apply(makeRows(5));
    table.selectRow(IndexPath { 0, 2 }, false, TableView::ScrollPosition::none);
    EXPECT_TRUE(recorder.selected.empty()) << "selecting in code tells nobody";

    // Item 9 inserted above moves the selected item 2 from row 2 to row 3.
    apply({ { 9 }, { 0 }, { 1 }, { 2 }, { 3 } });
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath { 0, 3 }));
    // Item 2 is gone, so nothing stays selected.
    apply({ { 9 }, { 0 } });
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST_F(TableViewTest, ASelectedRowIsDeselectedWhenTheTableShowsAgain)
{
    apply(makeRows(5));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.cellForRow({ 0, 2 })->geometry().center());
    ASSERT_EQ(table.indexPathForSelectedRow(), (IndexPath { 0, 2 }));
    ASSERT_TRUE(table.cellForRow({ 0, 2 })->isSelected());

    // The row opened another screen, which hid the list, and the person came back.
    table.hide();
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath { 0, 2 })) << "selected while the other screen shows";
    table.show();
    EXPECT_FALSE(table.indexPathForSelectedRow());
    EXPECT_FALSE(table.cellForRow({ 0, 2 })->isSelected());
}

/// A row with a control of its own that takes the focus, as a settings switch does.
class ControlCell : public HintCell {
public:
    ControlCell()
        : control(new QPushButton(QStringLiteral("Toggle"), this))
    {
        control->setObjectName(QStringLiteral("toggle"));
        control->setGeometry(10, 5, 80, 30);
    }

    QPushButton* control;
};

TEST_F(TableViewTest, AControlInARowKeepsTheFocusThroughTheRowsNewWidget)
{
    // Registering "row" again replaces the fixture's factory, so every row gets a ControlCell.
    table.registerCell("row", [] { return new ControlCell; });
    // Items of height 0 make rows without room, as deleted messages do.
    const auto heightOfItem = [this](const IndexPath& indexPath) {
        const std::optional<Row> item = dataSource->itemIdentifier(indexPath);
        return item && item->height == 0 ? 0 : TableView::automaticDimension;
    };
    recorder.rowHeight = heightOfItem;
    // Bumping version makes the row a new item with the same id.
    const auto changed = [](QList<Row> items, int id) {
        for (Row& row : items) {
            if (row.id == id)
                ++row.version;
        }
        return items;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int focusedId;  // -1: the list itself holds the focus
    };
    const Case cases[] {
        { "every row made again", [this] { table.reloadData(); }, 3 },
        { "its item changed", [&] { apply(changed(makeRows(30), 3)); }, 3 },
        { "its item changed under rows that came above",
          [&] { apply(QList<Row> { { 100 }, { 101 } } + changed(makeRows(30), 3)); }, 3 },
        { "its row scrolled away and back",
          [this] {
              table.setContentOffset(QPoint(0, 400));
              EXPECT_TRUE(table.hasFocus()) << "the list holds the focus meanwhile";
              table.setContentOffset(QPoint(0, 0));
          },
          3 },
        // Another item's control is not the one the person was on.
        { "its item went", [&] { apply(makeRows(30).mid(0, 3) + makeRows(30).mid(4)); }, -1 },
        { "its item deleted in place",
          [&] {
              QList<Row> items = makeRows(30);
              items[3].height = 0;
              apply(items);
          },
          -1 },
        { "its row left without room",
          [&] {
              recorder.rowHeight = [](const IndexPath& indexPath) {
                  return indexPath.row == 3 ? 0 : TableView::automaticDimension;
              };
              // endUpdates measures the rows again with the zero-height hook, and the hook is then
              // put back for the next case.
              table.endUpdates();
              recorder.rowHeight = heightOfItem;
          },
          -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(makeRows(30));
        // The button can only report the focus within the active window.
        QApplication::setActiveWindow(&table);
        auto* row = static_cast<ControlCell*>(table.cellForRow({ 0, 3 }));
        ASSERT_NE(row, nullptr);
        row->control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row->control->hasFocus());

        c.change();
        QWidget* focused = QApplication::focusWidget();
        if (c.focusedId < 0) {
            EXPECT_EQ(focused, &table);
            // The focus falls back to the list, and the current row becomes the one now at row 3,
            // which is id 4.
            EXPECT_EQ(currentRowId(), 4) << "the row that took its place";
        } else {
            ASSERT_TRUE(focused && focused->parentWidget());
            EXPECT_EQ(focused->objectName(), QStringLiteral("toggle"));
            // The button's parent widget is its ControlCell, so rowId tells which item's control
            // holds the focus.
            EXPECT_EQ(static_cast<ControlCell*>(focused->parentWidget())->rowId, c.focusedId);
            EXPECT_EQ(currentRowId(), c.focusedId);
        }
        apply({});
    }
}

TEST_F(TableViewTest, HeadersBackgroundAndTableHeaderSurroundTheRows)
{
    // Section 0 asks for no header height, and section 1 takes what its header view needs.
    recorder.headerHeight = [](int section) { return section == 0 ? 0 : TableView::automaticDimension; };
    int headersMade = 0;
    recorder.headerView = [&headersMade] {
        ++headersMade;
        auto* view = new QWidget;
        // The header view is 40 high, which sets section 1's automatic header height.
        view->resize(0, 40);
        return view;
    };
    auto* header = new QWidget;
    header->resize(10, 70);
    table.setTableHeaderView(header);
    auto* background = new QWidget;
    table.setBackgroundView(background);

    DataSource::Snapshot snapshot;
    snapshot.appendSections({ 0, 1 });
    snapshot.appendItems({ { 1 }, { 2 } }, 0);
    snapshot.appendItems({ { 3 } }, 1);
    dataSource->apply(snapshot);

    // The table header sits on top at the full viewport width, so rows start 70 down.
    EXPECT_EQ(header->geometry(), QRect(0, 0, table.viewport()->width(), 70));
    EXPECT_EQ(table.rectForRow({ 0, 0 }).top(), 70);
    EXPECT_EQ(table.rectForHeader(0).height(), 0);
    // Section 0's two rows take 70 to 170, so header 1 takes 170 to 210 and its row starts at 210.
    EXPECT_EQ(table.rectForHeader(1), QRect(0, 170, table.viewport()->width(), 40));
    EXPECT_EQ(table.rectForRow({ 1, 0 }).top(), 210);
    EXPECT_EQ(headersMade, 1) << "a section without header height asks for no view";
    EXPECT_EQ(background->geometry(), table.viewport()->rect());
    EXPECT_EQ(dataSource->indexPath({ 3 }), (IndexPath { 1, 0 }));
    EXPECT_EQ(dataSource->itemIdentifier({ 0, 1 }), (Row { 2 }));

    // A header view the delegate no longer hands out goes away with the next data.
    QPointer<QWidget> firstHeader = table.viewport()->findChildren<QWidget*>().last();
    // Applying the same snapshot again asks the delegate for section 1's header view once more.
    dataSource->apply(snapshot);
    // Runs the deletions queued with deleteLater, so any view dropped by the apply is gone before
    // the count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(headersMade, 2);
}

TEST_F(TableViewTest, ReleasedDataSourceLeavesAnEmptyTable)
{
    apply(makeRows(5));
    // With its data source gone, the table reports no sections and holds no row cells.
    dataSource.reset();
    EXPECT_EQ(table.numberOfSections(), 0);
    EXPECT_EQ(table.cellForRow({ 0, 0 }), nullptr);
}

} // namespace
