#pragma once
// Chart input from the plot data sets, without widgets: radar series, grouped bar data and
// scatter series and points, with their colours and the logarithm options.
//
// The logarithms are taken in the sets themselves, which are rebuilt before every plot.
// Radar and bar charts count a zero as 1e-25; scatter plots take the plain logarithm.

#include "charts2d/RadarChartWidget.h"
#include "charts2d/ScatterPlotWidget.h"
#include "charts2d/StackedBarChartWidget.h"
#include "plot_records.h"

#include <QColor>
#include <QList>
#include <QString>

namespace chart_config {

// Colour of series i of n: HSL hue 0.1 + 0.9·i/(n + 1), saturation 0.7, lightness 0.5.
QColor series_color(int i, int n);
// Colour of item j of m in bar group i; invalid once the hue passes 1.
QColor bar_item_color(int i, int j, int m);

// log10 of every value; a zero counts as 1e-25 (radar and bar charts).
void log_values_floored(QList<double> &values);

// One radar series per point set, named by its set label, over the given axis labels.
QList<RadarChartWidget::Series> radar_series(QList<set_data0D> &sets, const QList<QString> &setLabels,
                                             const QList<QString> &labels, bool logValues);

// One group per point set with one item per value: grouped bars with shared items.
StackedBarChartWidget::StackedBarPlotData bar_data(QList<set_data0D> &sets, const QList<QString> &setLabels,
                                                   const QList<QString> &labels, bool logValues);

// log10 of the x or y of every point of every series, zero and negatives included.
void log_series(QList<set_data1D> &series, bool logX, bool logY);

// Each series split by source file: series a and file f give "name(f)", hue a/n,
// saturation 0.8 and lightness 0.3 + 0.6·f/F; a split with no point is kept.
QList<set_data1D> split_by_file(const QList<set_data1D> &series);

// The scatter chart's series and points of a list of series.
struct scatter_input
{
    QList<ScatterPlotWidget::Series> series;
    QList<ScatterPlotWidget::Point> points;
};
scatter_input scatter_records(const QList<set_data1D> &series);

} // namespace chart_config
