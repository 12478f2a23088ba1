// The profile's topic rows, each with two round views of 36 px (the avatar's colour and its photo),
// in an exposed table, beside the same rows whose two views are square: what round corners cost a
// person scrolling the list, or looking at rows repainted where they stand. The round table and the
// square one take turns within one run, and the round one's time as a multiple of the square one's
// is the figure (round_to_square); avatars_painted counts the round (or square) views painted per
// pass on each side, so a figure of nothing painted shows. Repainted where they stand, the square
// avatars are not painted at all: Qt takes a view that fills its background with an opaque colour
// for opaque and keeps what it showed, where a round view, its corners see-through, is painted
// every time.

#include "BenchSupport.h"

#include "Common/ViewExtensions.h"
#include "Platform/Ui/TableView.h"
#include "Platform/Ui/TableViewDiffableDataSource.h"
#include "Presentation/Profile/ProfileTopicNotificationTableCell.h"
#include "Resources/R.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace vimble;
using vimble::bench::Painting;

namespace {

constexpr QSize viewSize(375, 800);
constexpr int kTopics = 300;

using DataSource = TableViewDiffableDataSource<int, qint64>;

enum class Corners { round, square };

/// Counts the paints of the views it watches.
class PaintCounter : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

/// A photo as a loaded avatar shows it, larger than the view, so it is scaled to fit.
std::shared_ptr<const QImage> photo()
{
    static const auto image = [] {
        QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 96, 96);
        gradient.setColorAt(0, QColor(0x2a, 0x6f, 0xdb));
        gradient.setColorAt(1, QColor(0xf2, 0xa3, 0x3a));
        painter.fillRect(picture.rect(), gradient);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRect(30, 18, 36, 36));
        return std::make_shared<const QImage>(picture);
    }();
    return image;
}

/// Half the topics show their photo, the others their author's initials over the topic's colour.
ProfileTopicNotificationTableCellModel topic(qint64 id, int count)
{
    const QColor colour = QColor::fromHsv(int(id * 37 % 360), 150, 200);
    return { id, AvatarModel { colour, QStringLiteral("T%1").arg(id % 100), std::nullopt, std::nullopt },
             QStringLiteral("Topic %1 about something worth reading").arg(id), id % 3 == 0, id == 0, id == count - 1 };
}

struct RowsFixture {
    explicit RowsFixture(Corners corners)
    {
        table.resize(viewSize);
        table.registerCell(*R::nib::profileTopicNotificationTableCell);
        bench::showWindow(table, Painting::painted);
        DataSource::Snapshot snapshot;
        snapshot.appendSections({ 0 });
        QList<qint64> ids;
        for (qint64 id = 0; id < kTopics; ++id)
            ids.append(id);
        snapshot.appendItems(ids);
        dataSource = std::make_unique<DataSource>(
            table, [this, corners](TableView& tableView, const IndexPath& indexPath, const qint64& id) -> TableViewCell* {
                auto* cell = qobject_cast<ProfileTopicNotificationTableCell*>(tableView.dequeueReusableCell(
                    ProfileTopicNotificationTableCellModel::reuseIdentifier(), indexPath));
                if (!cell)
                    return new TableViewCell;
                if (!cell->property("watched").toBool()) {
                    cell->setProperty("watched", true);
                    cell->avatarContentView()->installEventFilter(&avatarPaints);
                    if (corners == Corners::square) {
                        setCornerRadius(*cell->avatarContentView(), 0);
                        setCornerRadius(*cell->avatarImageView(), 0);
                    }
                }
                cell->configure(topic(id, kTopics));
                if (id % 2 == 0)
                    cell->avatarImageView()->setImage(photo());
                return cell;
            });
        dataSource->apply(snapshot, false);
        scrollThrough();
    }

    /// From the top to the end half a viewport at a time, painting each step.
    void scrollThrough()
    {
        int offset = 0;
        table.setContentOffset(QPoint(0, 0));
        bench::paintNow(*table.viewport());
        while (offset < table.contentSize().height() - table.viewport()->height()) {
            offset += viewSize.height() / 2;
            table.setContentOffset(QPoint(0, offset));
            bench::paintNow(*table.viewport());
        }
    }

    /// The rows in view painted again where they stand, as when the window is uncovered.
    void repaintStill()
    {
        for (int i = 0; i < 20; ++i)
            bench::paintNow(*table.viewport());
    }

    TableView table;
    PaintCounter avatarPaints;
    std::unique_ptr<DataSource> dataSource;
};

/// The round rows and the square ones, each through `pass` once per iteration, in turns.
void roundAgainstSquare(benchmark::State& state, void (RowsFixture::*pass)())
{
    RowsFixture round(Corners::round);
    RowsFixture square(Corners::square);
    round.avatarPaints.painted = 0;
    square.avatarPaints.painted = 0;
    bench::timeInTurns(
        state, "round", [&] { (round.*pass)(); }, "square", [&] { (square.*pass)(); });
    const double passes = double(state.iterations());
    state.counters["round_avatars_painted"] = round.avatarPaints.painted / passes;
    state.counters["square_avatars_painted"] = square.avatarPaints.painted / passes;
}

void scrollRoundRowsAgainstSquare(benchmark::State& state)
{
    roundAgainstSquare(state, &RowsFixture::scrollThrough);
}

void repaintRoundRowsAgainstSquare(benchmark::State& state)
{
    roundAgainstSquare(state, &RowsFixture::repaintStill);
}

} // namespace

BENCHMARK(scrollRoundRowsAgainstSquare)->Iterations(10)->Repetitions(5)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(repaintRoundRowsAgainstSquare)->Iterations(10)->Repetitions(5)->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return vimble::bench::runWidgetBenchmarks(argc, argv);
}
