#pragma once
// The tab-separated texts the chart panels copy to the clipboard, one header line first.
// A value that is not finite is written as an empty cell, never as "nan" or "inf".

#include "ScatterPlotWidget.h"
#include "StackedBarChartWidget.h"

#include <QString>

class QTableWidget;

class PlotDataText
{
public:
    // A table cell's number text, empty for a value that is not finite.
    static QString number(double value, int precision);
    // Header texts, then each row: check-box cells as "1" or "0", other cells as shown.
    static QString table(const QTableWidget *table);
    // "series\tx\ty", then one line per point, hidden series included.
    static QString scatter(const QList<ScatterPlotWidget::Series> &series,
                           const QList<ScatterPlotWidget::Point> &points);
    // "group\titem\tvalue\tvisible", then one line per item of every group.
    static QString bars(const QList<StackedBarChartWidget::BarGroup> &groups);
};
