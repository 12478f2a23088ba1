// The table view over long lists of rows of varying height, beside a QListView with a model and
// a painting delegate over the same rows as the reference. The table's rows are widgets with a
// word-wrapped label of the library (what a layout's QLabel becomes), as the screens' rows are; a
// second kind of row measures and paints its text exactly as the reference's delegate does, so
// that the table's own share stands apart from the label's. Neither window is ever exposed, so
// neither view paints: both only lay out.
//
// scrollTableAgainstList scrolls the table and the list in turns within one run and reports the
// table's time as a multiple of the list's (table_to_list): the two sides meet the same load of a
// shared machine, which separate benchmarks would not. scrollPaintedRowsTableAgainstList does the
// same with the rows that lay their text out as the delegate does.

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

#include <chrono>

using namespace vimble;

namespace {

constexpr QSize viewSize(400, 800);

/// Moved on by each run that times a first pass, so that its texts are new to the labels of the
/// process, which remember what texts they measured.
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

private:
    Label* label_;
};

/// Measures its text with one bounding rectangle and paints it, as the reference's delegate does.
class PaintedMessageCell : public TableViewCell {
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
    TableFixture()
    {
        table.resize(viewSize);
        table.registerCell("message", [] { return new Cell; });
        table.show();
    }
    int liveRowWidgets() const { return int(table.viewport()->findChildren<TableViewCell*>().size()); }

    TableView table;
    DataSource dataSource { table, [](TableView& tableView, const IndexPath& indexPath, const Message& message) {
                               auto* cell = static_cast<Cell*>(tableView.dequeueReusableCell("message", indexPath));
                               cell->configure(message);
                               return cell;
                           } };
};

void tableApplyFirstSnapshot(benchmark::State& state)
{
    const auto snapshot = snapshotOf(messages(int(state.range(0))));
    int live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<TableFixture<>>();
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
    TableFixture<> fixture;
    QList<Message> items = messages(int(state.range(0)));
    fixture.dataSource.apply(snapshotOf(items), false);
    for (auto _ : state) {
        items[3].version ^= 1;
        fixture.dataSource.apply(snapshotOf(items), false);
    }
    state.counters["live_row_widgets"] = fixture.liveRowWidgets();
}

/// Scrolls from the top to the end half a viewport at a time; the most row widgets alive at once.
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
        fixture.table.viewport()->repaint();
        // As an event loop would between steps; undelivered events would pile up for the run.
        QCoreApplication::sendPostedEvents();
        mostLive = std::max(mostLive, fixture.liveRowWidgets());
    }
    return mostLive;
}

template <class Cell>
void scrollTopToBottom(benchmark::State& state)
{
    TableFixture<Cell> fixture;
    fixture.dataSource.apply(snapshotOf(messages(int(state.range(0)))), false);
    int mostLive = 0;
    for (auto _ : state)
        mostLive = std::max(mostLive, scrollThrough(fixture));
    state.counters["most_live_row_widgets"] = mostLive;
}

void tableScrollTopToBottom(benchmark::State& state)
{
    scrollTopToBottom<MessageCell>(state);
}

void tableScrollPaintedRowsTopToBottom(benchmark::State& state)
{
    scrollTopToBottom<PaintedMessageCell>(state);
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
    ListFixture()
    {
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.resize(viewSize);
        view.show();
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
        auto fixture = std::make_unique<ListFixture>();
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
    ListFixture fixture;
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
        fixture.view.viewport()->repaint();
        // As an event loop would between steps, as for the table.
        QCoreApplication::sendPostedEvents();
    }
}

void listScrollTopToBottom(benchmark::State& state)
{
    ListFixture fixture;
    fixture.model.reset(messages(int(state.range(0))));
    fixture.view.doItemsLayout();
    for (auto _ : state)
        scrollThrough(fixture);
}

template <class Pass>
double millisecondsOf(Pass&& pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The table and the list over the same rows, each scrolled through once per iteration, in
/// turns. The first pass of each is timed apart: it is where the table measures every row and
/// the list lays out its model (the list's own first layout, which measures every row, counts
/// in it). The passes after it fill rows again whose heights are known.
template <class Cell>
void scrollAgainstList(benchmark::State& state)
{
    ++textGeneration;
    const QList<Message> items = messages(int(state.range(0)));
    TableFixture<Cell> table;
    ListFixture list;
    const double firstTable = millisecondsOf([&] {
        table.dataSource.apply(snapshotOf(items), false);
        scrollThrough(table);
    });
    const double firstList = millisecondsOf([&] {
        list.model.reset(items);
        list.view.doItemsLayout();
        scrollThrough(list);
    });
    double tableTotal = 0;
    double listTotal = 0;
    for (auto _ : state) {
        tableTotal += millisecondsOf([&] { scrollThrough(table); });
        listTotal += millisecondsOf([&] { scrollThrough(list); });
    }
    const double passes = double(state.iterations());
    state.counters["table_ms"] = tableTotal / passes;
    state.counters["list_ms"] = listTotal / passes;
    state.counters["table_to_list"] = tableTotal / listTotal;
    state.counters["first_table_to_list"] = firstTable / firstList;
}

void scrollTableAgainstList(benchmark::State& state)
{
    scrollAgainstList<MessageCell>(state);
}

/// The table's own share: its rows lay their text out no more than the list's delegate does.
void scrollPaintedRowsTableAgainstList(benchmark::State& state)
{
    scrollAgainstList<PaintedMessageCell>(state);
}

} // namespace

BENCHMARK(tableApplyFirstSnapshot)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableApplyOneChanged)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableScrollTopToBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(tableScrollPaintedRowsTopToBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(listResetModel)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(listChangeOneRow)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(listScrollTopToBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollTableAgainstList)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollPaintedRowsTableAgainstList)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
