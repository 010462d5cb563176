// Gridding scattered samples onto a 100 x 100 surface: 2 000 and 20 000 samples.

#include "GraphGridGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// Samples of a smooth hill scattered over pH 6..9 and ionic strengths 0.001..0.1.
GraphIrregularSurfaceData samples(int count)
{
    std::mt19937 random(2028);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    GraphIrregularSurfaceData set{QStringLiteral("log a(Ca++)"), {}};
    set.points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double pH = 6 + 3 * u(random), I = 0.001 + 0.099 * u(random);
        set.points.append({pH, I, -2 - 0.5 * (pH - 6) + std::sin(40 * I)});
    }
    return set;
}

void BM_GridScattered(benchmark::State &state)
{
    const GraphIrregularSurfaceData set = samples(int(state.range(0)));
    for (auto _ : state) {
        GraphPlotData grid = GraphGridGenerator::delaunayLinear(set, 100, 100);
        benchmark::DoNotOptimize(grid.z);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_GridScattered)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
