// How long the widgets of a row take to build from their layouts, and an icon lookup, since tables
// make a row widget for every row that scrolls into view.
#include "BenchSupport.h"

#include "Platform/Ui/LayoutLoader.h"
#include "Platform/Ui/LayoutTemplate.h"
#include "Presentation/Messages/MessageTableCell.h"
#include "Presentation/Topics/TopicTableCell.h"
#include "Resources/R.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void messageRowFromItsLayout(benchmark::State& state)
{
    const vimble::Nib nib = vimble::R::nib::messageTableCell();
    for (auto _ : state)
        benchmark::DoNotOptimize(nib.instantiate());
}
BENCHMARK(messageRowFromItsLayout)->Unit(benchmark::kMicrosecond);

void topicRowThroughTheCatalogue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vimble::R::nib::topicTableCell(nullptr));
}
BENCHMARK(topicRowThroughTheCatalogue)->Unit(benchmark::kMicrosecond);

// A topic row built from its layout's template, and by QUiLoader, which the template's trees are
// held to.
void topicRowBuiltBy(benchmark::State& state, vimble::LayoutLoader::Builder builder)
{
    QFile file(QStringLiteral(":/vimble/Layouts/TopicTableCell.ui"));
    file.open(QIODevice::ReadOnly);
    const vimble::LayoutTemplate layout(file.readAll());
    const auto bundle = vimble::R::nib::topicTableCell->bundle();
    for (auto _ : state)
        benchmark::DoNotOptimize(vimble::LayoutLoader::loadLayout(layout, bundle, nullptr, builder));
}
BENCHMARK_CAPTURE(topicRowBuiltBy, itsTemplate, vimble::LayoutLoader::Builder::fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(topicRowBuiltBy, qtLoader, vimble::LayoutLoader::Builder::qtLoader)->Unit(benchmark::kMicrosecond);

void iconLookup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vimble::R::image::likeEmpty());
}
BENCHMARK(iconLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return vimble::bench::runWidgetBenchmarks(argc, argv);
}
