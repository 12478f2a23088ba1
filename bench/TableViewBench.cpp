// The table view over long lists of rows of varying height, beside a QListView with a model and
// a painting delegate over the same rows as the reference. The table's rows are widgets with a
// word-wrapped label of the library (what a layout's QLabel becomes), as the screens' rows are; a
// second kind of row measures and draws its text exactly as the reference's delegate does, so
// that the table's own share stands apart from the label's.
//
// Scrolls run in exposed windows and paint the rows that come into view at each step, as a person
// scrolling waits for; rows_painted counts them, so a figure of nothing painted shows. The
// unpainted figures (windows shown but never exposed, so both views only lay out) are kept apart.
//
// scrollTableAgainstList scrolls the table and the list in turns within one run and reports the
// table's time as a multiple of the list's (table_to_list): the two sides meet the same load of a
// shared machine, which separate benchmarks would not. scrollTableAgainstListUnpainted does the
// same without painting, and scrollSelfDrawnRowsTableAgainstList with the rows that lay their text
// out as the delegate does. A first pass (every row measured) and the passes after it (rows filled
// again, heights known) are figures of their own, never mixed in one mean.

#include "BenchSupport.h"

#include "Platform/Ui/Label.h"
#include "Platform/Ui/TableViewCell.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace vimble;
using vimble::bench::millisecondsOf;
using vimble::bench::Painting;

namespace {

constexpr QSize viewSize(400, 800);

/// Rows painted so far, by either side.
int rowsPainted = 0;

/// Moved on by each run that times a first pass, so that its texts are new to the process and
/// nothing kept from texts laid out before can help it.
int textGeneration = 0;

/// The text of row `id`: one to six lines' worth of words, so rows differ in height.
QString textOf(int id)
{
    return QStringLiteral("Message %1.%2 ").arg(textGeneration).arg(id)
        + QStringLiteral("lorem ipsum dolor ").repeated(2 + (id * 7) % 23);
}

struct Message {
    int id = 0;
    int version = 0;
    bool operator==(const Message&) const = default;
};

size_t qHash(const Message& message, size_t seed = 0)
{
    return qHashMulti(seed, message.id, message.version);
}

class MessageCell : public TableViewCell {
public:
    MessageCell()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        label_ = new Label(this);
        label_->setWordWrap(true);
        label_->setTextFormat(Qt::PlainText);
        layout->addWidget(label_);
    }
    void configure(const Message& message) { label_->setText(textOf(message.id)); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++rowsPainted;
        TableViewCell::paintEvent(event);
    }

private:
    Label* label_;
};

/// Measures its text with one bounding rectangle and draws it, as the reference's delegate does.
class SelfDrawnMessageCell : public TableViewCell {
public:
    void configure(const Message& message)
    {
        text_ = textOf(message.id);
        updateGeometry();
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return fontMetrics().boundingRect(QRect(0, 0, width - 24, 100000), Qt::TextWordWrap, text_).height() + 16;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++rowsPainted;
        TableViewCell::paintEvent(event);
        QPainter painter(this);
        painter.drawText(rect().adjusted(12, 8, -12, -8), Qt::TextWordWrap, text_);
    }

private:
    QString text_;
};

using DataSource = TableViewDiffableDataSource<int, Message>;

QList<Message> messages(int count)
{
    QList<Message> result;
    result.reserve(count);
    for (int id = 0; id < count; ++id)
        result.append({ id, 0 });
    return result;
}

DataSource::Snapshot snapshotOf(const QList<Message>& items)
{
    DataSource::Snapshot snapshot;
    snapshot.appendSections({ 0 });
    snapshot.appendItems(items);
    return snapshot;
}

/// A shown table with its data source, ready for data, with rows of `Cell`.
template <class Cell = MessageCell>
struct TableFixture {
    explicit TableFixture(Painting painting = Painting::painted)
    {
        table.resize(viewSize);
        table.registerCell("message", [] { return new Cell; });
        bench::showWindow(table, painting);
    }
    int liveRowWidgets() const { return int(table.viewport()->findChildren<TableViewCell*>().size()); }

    TableView table;
    DataSource dataSource { table, [](TableView& tableView, const IndexPath& indexPath, const Message& message) {
                               auto* cell = static_cast<Cell*>(tableView.dequeueReusableCell("message", indexPath));
                               cell->configure(message);
                               return cell;
                           } };
};

// Applying a snapshot lays rows out; nothing of it waits for painting.

void tableApplyFirstSnapshot(benchmark::State& state)
{
    const auto snapshot = snapshotOf(messages(int(state.range(0))));
    int live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<TableFixture<>>(Painting::unpainted);
        state.ResumeTiming();
        fixture->dataSource.apply(snapshot, false);
        state.PauseTiming();
        live = fixture->liveRowWidgets();
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["live_row_widgets"] = live;
}

void tableApplyOneChanged(benchmark::State& state)
{
    TableFixture<> fixture(Painting::unpainted);
    QList<Message> items = messages(int(state.range(0)));
    fixture.dataSource.apply(snapshotOf(items), false);
    for (auto _ : state) {
        items[3].version ^= 1;
        fixture.dataSource.apply(snapshotOf(items), false);
    }
    state.counters["live_row_widgets"] = fixture.liveRowWidgets();
}

/// Scrolls from the top to the end half a viewport at a time, painting each step; the most row
/// widgets alive at once.
template <class Cell>
int scrollThrough(TableFixture<Cell>& fixture)
{
    fixture.table.setContentOffset(QPoint(0, 0));
    // Rows measured on the way change the end; follow it until it stops moving.
    int offset = 0;
    int mostLive = 0;
    while (offset < fixture.table.contentSize().height() - fixture.table.viewport()->height()) {
        offset += viewSize.height() / 2;
        fixture.table.setContentOffset(QPoint(0, offset));
        bench::paintNow(*fixture.table.viewport());
        mostLive = std::max(mostLive, fixture.liveRowWidgets());
    }
    return mostLive;
}

/// The first pass after the rows are applied, where the table measures every row it meets: each
/// iteration a new table over new texts.
template <class Cell>
void firstScrollTopToBottom(benchmark::State& state)
{
    const auto snapshot = snapshotOf(messages(int(state.range(0))));
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++textGeneration;
        auto fixture = std::make_unique<TableFixture<Cell>>();
        fixture->dataSource.apply(snapshot, false);
        rowsPainted = 0;
        state.ResumeTiming();
        scrollThrough(*fixture);
        state.PauseTiming();
        painted += rowsPainted;
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["rows_painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
}

/// The passes after the first, where rows are filled again and their heights are known.
template <class Cell>
void scrollTopToBottom(benchmark::State& state)
{
    TableFixture<Cell> fixture;
    fixture.dataSource.apply(snapshotOf(messages(int(state.range(0)))), false);
    scrollThrough(fixture);
    rowsPainted = 0;
    int mostLive = 0;
    for (auto _ : state)
        mostLive = std::max(mostLive, scrollThrough(fixture));
    state.counters["most_live_row_widgets"] = mostLive;
    state.counters["rows_painted"] = benchmark::Counter(rowsPainted, benchmark::Counter::kAvgIterations);
}

void tableFirstScrollTopToBottom(benchmark::State& state)
{
    firstScrollTopToBottom<MessageCell>(state);
}

void tableScrollTopToBottom(benchmark::State& state)
{
    scrollTopToBottom<MessageCell>(state);
}

void tableScrollSelfDrawnRowsTopToBottom(benchmark::State& state)
{
    scrollTopToBottom<SelfDrawnMessageCell>(state);
}

// MARK: - The reference: a list view painting every row itself

class MessageModel : public QAbstractListModel {
public:
    explicit MessageModel(QList<Message> items)
        : items_(std::move(items))
    {
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(items_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(textOf(items_[index.row()].id)) : QVariant();
    }
    void reset(QList<Message> items)
    {
        beginResetModel();
        items_ = std::move(items);
        endResetModel();
    }
    void touch(int row)
    {
        items_[row].version ^= 1;
        Q_EMIT dataChanged(index(row), index(row));
    }

private:
    QList<Message> items_;
};

class MessageDelegate : public QStyledItemDelegate {
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++rowsPainted;
        painter->drawText(option.rect.adjusted(12, 8, -12, -8), Qt::TextWordWrap, index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = viewSize.width() - 24;
        const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, index.data().toString());
        return QSize(width + 24, text.height() + 16);
    }
};

struct ListFixture {
    explicit ListFixture(Painting painting = Painting::painted)
    {
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(viewSize);
        bench::showWindow(view, painting);
    }
    MessageModel model { {} };
    MessageDelegate delegate;
    QListView view;
};

void listResetModel(benchmark::State& state)
{
    const QList<Message> items = messages(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<ListFixture>(Painting::unpainted);
        state.ResumeTiming();
        fixture->model.reset(items);
        fixture->view.doItemsLayout();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}

void listChangeOneRow(benchmark::State& state)
{
    ListFixture fixture(Painting::unpainted);
    fixture.model.reset(messages(int(state.range(0))));
    fixture.view.doItemsLayout();
    for (auto _ : state) {
        fixture.model.touch(3);
        fixture.view.doItemsLayout();
    }
}

/// Scrolls from the top to the end half a viewport at a time, as the table is scrolled.
void scrollThrough(ListFixture& fixture)
{
    QScrollBar* bar = fixture.view.verticalScrollBar();
    bar->setValue(0);
    for (int value = 0; value < bar->maximum();) {
        value += viewSize.height() / 2;
        bar->setValue(value);
        bench::paintNow(*fixture.view.viewport());
    }
}

/// The passes after the first, as for the table.
void listScrollTopToBottom(benchmark::State& state)
{
    ListFixture fixture;
    fixture.model.reset(messages(int(state.range(0))));
    fixture.view.doItemsLayout();
    scrollThrough(fixture);
    rowsPainted = 0;
    for (auto _ : state)
        scrollThrough(fixture);
    state.counters["rows_painted"] = benchmark::Counter(rowsPainted, benchmark::Counter::kAvgIterations);
}

/// The table and the list over the same rows, each scrolled through once per iteration, in
/// turns. The first pass of each is timed apart: it is where the table measures every row and
/// the list lays out its model (the list's own first layout, which measures every row, counts
/// in it). The passes after it fill rows again whose heights are known.
template <class Cell>
void scrollAgainstList(benchmark::State& state, Painting painting)
{
    ++textGeneration;
    const QList<Message> items = messages(int(state.range(0)));
    TableFixture<Cell> table(painting);
    ListFixture list(painting);
    const double firstTable = millisecondsOf([&] {
        table.dataSource.apply(snapshotOf(items), false);
        scrollThrough(table);
    });
    const double firstList = millisecondsOf([&] {
        list.model.reset(items);
        list.view.doItemsLayout();
        scrollThrough(list);
    });
    int tableRows = 0;
    int listRows = 0;
    bench::timeInTurns(
        state, "table",
        [&] {
            rowsPainted = 0;
            scrollThrough(table);
            tableRows += rowsPainted;
        },
        "list",
        [&] {
            rowsPainted = 0;
            scrollThrough(list);
            listRows += rowsPainted;
        });
    const double passes = double(state.iterations());
    state.counters["first_table_to_list"] = firstTable / firstList;
    state.counters["table_rows_painted"] = tableRows / passes;
    state.counters["list_rows_painted"] = listRows / passes;
}

void scrollTableAgainstList(benchmark::State& state)
{
    scrollAgainstList<MessageCell>(state, Painting::painted);
}

/// The same without painting: both sides only lay out.
void scrollTableAgainstListUnpainted(benchmark::State& state)
{
    scrollAgainstList<MessageCell>(state, Painting::unpainted);
}

/// The table's own share: its rows lay their text out no more than the list's delegate does.
void scrollSelfDrawnRowsTableAgainstList(benchmark::State& state)
{
    scrollAgainstList<SelfDrawnMessageCell>(state, Painting::painted);
}

} // namespace

// Each figure means one thing: a first pass on a new table every iteration, later passes after an
// untimed first one, a set number of passes per run, and several runs whose median is the figure.
BENCHMARK(tableApplyFirstSnapshot)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableApplyOneChanged)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableFirstScrollTopToBottom)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(tableScrollTopToBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableScrollSelfDrawnRowsTopToBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(listResetModel)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(listChangeOneRow)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(listScrollTopToBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollTableAgainstList)->Arg(10000)->Iterations(3)->Repetitions(5)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(scrollTableAgainstListUnpainted)->Arg(10000)->Iterations(3)->Repetitions(5)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(scrollSelfDrawnRowsTableAgainstList)->Arg(10000)->Iterations(3)->Repetitions(5)
    ->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vimble::bench::runWidgetBenchmarks(argc, argv);
}
