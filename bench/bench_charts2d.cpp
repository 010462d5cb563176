// Painting the charts into an image: a scatter of 100 000 points and a radar of 50 axes by
// 20 series in each of its three styles (a repaint, and a paint after a change), plus the
// scatter's hover path on the same points.

#include "charts2d/RadarChartWidget.h"
#include "charts2d/ScatterPlotWidget.h"
#include "widget_bench_main.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QColor hue(int i, int n)
{
    // Kept below 1: a hue above it gives an invalid colour.
    return QColor::fromHslF(float(0.1 + 0.9 * i / (n + 1.0)), 0.7f, 0.5f);
}

void fillScatter(ScatterPlotWidget &w, int npoints, int nseries)
{
    for (int s = 0; s < nseries; ++s) {
        ScatterPlotWidget::Series series;
        series.name = QStringLiteral("Series %1").arg(s + 1);
        series.color = hue(s, nseries);
        w.addSeries(series);
    }
    QList<ScatterPlotWidget::Point> points;
    points.reserve(npoints);
    for (int i = 0; i < npoints; ++i) {
        const double x = i * 0.001;
        points.append({x, std::sin(x) * 10 + (i % 97) * 0.05, i % nseries});
    }
    w.setPoints(points);
}

void paintInto(QWidget &w, QImage &image)
{
    QPainter painter(&image);
    w.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void BM_ScatterPaint(benchmark::State &state)
{
    ScatterPlotWidget w;
    w.resize(1200, 800);
    fillScatter(w, int(state.range(0)), 5);
    w.setConnectPoints(state.range(1) != 0);
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintInto(w, image);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScatterPaint)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

void BM_ScatterHover(benchmark::State &state)
{
    ScatterPlotWidget w;
    w.resize(1200, 800);
    fillScatter(w, int(state.range(0)), 5);
    const QPointF at(600, 400);
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &move);
    }
}
BENCHMARK(BM_ScatterHover)->Arg(100000)->Unit(benchmark::kMillisecond);

void fillRadar(RadarChartWidget &w, int style)
{
    const int naxes = 50, nseries = 20;
    w.resize(1000, 800);
    QList<RadarChartWidget::Axis> axes;
    for (int i = 0; i < naxes; ++i)
        axes << RadarChartWidget::Axis{QStringLiteral("Species %1").arg(i + 1), 0, 1, true};
    w.setAxes(axes);
    for (int s = 0; s < nseries; ++s) {
        RadarChartWidget::Series series;
        series.name = QStringLiteral("Water %1").arg(s + 1);
        series.color = hue(s, nseries);
        series.fillColor = series.color;
        series.fillColor.setAlpha(60);
        for (int i = 0; i < naxes; ++i)
            series.values << std::fabs(std::sin(0.37 * i + s)) * (i + 1);
        w.addSeries(series);
    }
    w.setChartStyle(RadarChartWidget::ChartStyle(style));
}

// A repaint with nothing changed: an expose, another window moved over the chart.
void BM_RadarPaint(benchmark::State &state)
{
    RadarChartWidget w;
    fillRadar(w, int(state.range(0)));
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintInto(w, image);
}
BENCHMARK(BM_RadarPaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A paint after a change of the chart: everything is drawn again.
void BM_RadarPaintChanged(benchmark::State &state)
{
    RadarChartWidget w;
    fillRadar(w, int(state.range(0)));
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        w.setRingCount(5);
        paintInto(w, image);
    }
}
BENCHMARK(BM_RadarPaintChanged)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return run_widget_benchmarks(argc, argv);
}
