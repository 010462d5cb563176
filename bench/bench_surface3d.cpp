// Gridding scattered samples onto a 100 x 100 surface: 2 000 and 20 000 samples. Under Xvfb
// (xvfb-run), also the 3-D view, each until the frame shows it: a change of the slice plane's
// opacity, a surface's first step below full opacity (its mesh made and loaded) and a change
// of opacity of a translucent surface (its texture alone), on surfaces of 200 x 200 and
// 1000 x 1000; and the first surface panel until its first frame.

#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "surface3d/GraphSurfaceWidget.h"
#include "surface3d/SurfaceScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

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

// Runs the event loop until the widget's window is on screen, for at most five seconds.
bool shown(QWidget &w)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (w.windowHandle() && w.windowHandle()->isExposed())
            return true;
    }
    return false;
}

// A smooth hill on an n x n grid.
GraphPlotData hill(int n)
{
    GraphPlotData d;
    d.nx = d.ny = n;
    for (int i = 0; i < n; ++i) {
        d.x.append(6 + 3.0 * i / (n - 1));
        d.y.append(0.001 + 0.099 * i / (n - 1));
    }
    QList<double> z;
    z.reserve(qsizetype(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            z.append(-2 - 0.5 * (d.x[i] - 6) + std::sin(40 * d.y[j]));
    d.z = {z};
    d.names = {QStringLiteral("log a(Ca++)")};
    return d;
}

// The first panel of the process: the 3-D library and its OpenGL context start here.
void BM_FirstSurfacePanel(benchmark::State &state)
{
    if (!SurfaceScene::openGLAvailable()) {
        state.SkipWithError("no OpenGL here (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        GraphSurfacePanel panel;
        panel.resize(1180, 760);
        const GraphPlotData data = hill(20);
        GraphPlotStyle style;
        style.surfaceStyles = {GraphSurfaceSeriesStyle()};
        style.pointStyles = {GraphPointSeriesStyle()};
        panel.driver()->setFrame(GraphPlotFrame());
        panel.driver()->setStyle(style);
        panel.driver()->setData(data);
        panel.show();
        if (!shown(panel))
            state.SkipWithError("the panel was not shown");
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(panel.driver()->renderer()->renderGraphImage(QSize(64, 64)));
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
}

// The renderer of one n x n hill, shown, with its markers off.
struct ShownSurface {
    GraphSurfaceWidget w;
    GraphPlotStyle style;
    bool ok = false;

    explicit ShownSurface(int n)
    {
        w.resize(800, 600);
        style.surfaceStyles = {GraphSurfaceSeriesStyle()};
        style.pointStyles = {GraphPointSeriesStyle()};
        style.pointStyles[0].visible = false;
        w.setStyle(style);
        w.setData(hill(n));
        w.show();
        ok = shown(w);
        w.renderGraphImage(QSize(800, 600));
    }
    void setOpacity(double opacity)
    {
        style.surfaceStyles[0].opacity = opacity;
        w.setStyle(style);
    }
};

// A new plane opacity until a frame with it is drawn, over an n x n surface.
void BM_PlaneOpacityChange(benchmark::State &state)
{
    if (!SurfaceScene::openGLAvailable()) {
        state.SkipWithError("no OpenGL here (run under xvfb-run)");
        return;
    }
    ShownSurface s(int(state.range(0)));
    if (!s.ok)
        state.SkipWithError("the graph was not shown");
    s.w.setSlicePlane(true, 0, -2.5);
    s.w.renderGraphImage(QSize(800, 600));
    int k = 0;
    for (auto _ : state) {
        s.w.setSlicePlaneOpacity(0.2 + 0.1 * (k++ % 7));
        benchmark::DoNotOptimize(s.w.renderGraphImage(QSize(800, 600)));
    }
}

// An opaque surface's first opacity below 1 until a frame shows it: the mesh is written, loaded
// by the library and drawn. New data before each step, so each one makes its mesh anew.
void BM_SurfaceTurnsTranslucent(benchmark::State &state)
{
    if (!SurfaceScene::openGLAvailable()) {
        state.SkipWithError("no OpenGL here (run under xvfb-run)");
        return;
    }
    const int n = int(state.range(0));
    ShownSurface s(n);
    if (!s.ok)
        state.SkipWithError("the graph was not shown");
    const GraphPlotData data = hill(n);
    for (auto _ : state) {
        s.setOpacity(1.0);
        s.w.setData(data);
        s.w.renderGraphImage(QSize(800, 600));
        QElapsedTimer clock;
        clock.start();
        s.setOpacity(0.5);
        benchmark::DoNotOptimize(s.w.renderGraphImage(QSize(800, 600)));
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
}

// A translucent surface's next opacity until a frame shows it: a new texture over the mesh.
void BM_SurfaceOpacityChange(benchmark::State &state)
{
    if (!SurfaceScene::openGLAvailable()) {
        state.SkipWithError("no OpenGL here (run under xvfb-run)");
        return;
    }
    ShownSurface s(int(state.range(0)));
    if (!s.ok)
        state.SkipWithError("the graph was not shown");
    s.setOpacity(0.9);
    s.w.renderGraphImage(QSize(800, 600));
    int k = 0;
    for (auto _ : state) {
        s.setOpacity(0.2 + 0.1 * (k++ % 7));
        benchmark::DoNotOptimize(s.w.renderGraphImage(QSize(800, 600)));
    }
}

} // namespace

BENCHMARK(BM_GridScattered)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSurfacePanel)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaneOpacityChange)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceTurnsTranslucent)->Arg(200)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceOpacityChange)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
