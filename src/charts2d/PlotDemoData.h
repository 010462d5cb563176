#pragma once
// The demonstration data of the chart panels: fixed water-quality samples, so a panel shows a
// whole chart before any result arrives. Constants only; two loads give the same chart.

#include "RadarChartWidget.h"
#include "ScatterPlotWidget.h"
#include "StackedBarChartWidget.h"

#include <QList>
#include <QString>

class PlotDemoData
{
public:
    // Two samples of 30 points each along slightly different trends.
    static QList<ScatterPlotWidget::Series> scatterSeries();
    static QList<ScatterPlotWidget::Point> scatterPoints();
    static QString scatterTitle();
    static QString scatterSubtitle();

    // Six water parameters, two samples.
    static QList<RadarChartWidget::Axis> radarAxes();
    static QList<RadarChartWidget::Series> radarSeries();
    static QString radarTitle();
    static QString radarSubtitle();

    // Sea-water-like ions of three samples side by side (shared items, grouped bars).
    static StackedBarChartWidget::StackedBarPlotData groupedBars();
    // Element totals split into their species (items of their own, stacked bars).
    static StackedBarChartWidget::StackedBarPlotData stackedBars();

    // Title, subtitle, x-axis and y-axis texts of the two bar demonstrations.
    static QStringList groupedBarTexts();
    static QStringList stackedBarTexts();
};
