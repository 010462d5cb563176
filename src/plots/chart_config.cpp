/*
 * Turns collected plot data sets into the series, groups and points that the chart widgets take.
 * Point sets become radar series or bar groups, with the logarithm taken during the conversion.
 * Scatter series go through separate steps: log_series changes them in place, split_by_file builds
 * a new list, and scatter_records flattens a list into records and points. The logarithms
 * overwrite the caller's sets, so converting the same sets twice with the option on takes them
 * twice.
 */
#include "chart_config.h"

#include <cmath>

namespace chart_config {

QColor series_color(int i, int n)
{
    // Dividing by n + 1 keeps the hue below 1, where it would come round to the red of hue 0. For
    // n = 2 the hues are 0.1 and 0.4.
    const double hue = 0.1 + 0.9 * double(i) / double(n + 1);
    return QColor::fromHslF(float(hue), 0.7f, 0.5f, 1.0f);
}

QColor bar_item_color(int i, int j, int m)
{
    // The hue is narrowed before the test, so a sum that rounds to 1 stays a colour.
    const float hue = float(0.1 * double(i) + 0.1 + 0.9 * double(j) / double(m + 1));
    // Each group shifts the hue by 0.1, so a later group can pass the limit: i = 7, j = 1, m = 2
    // gives 0.7 + 0.1 + 0.3 = 1.1.
    if (hue > 1.0f)
        return QColor();
    return QColor::fromHslF(hue, 0.7f, 0.5f, 1.0f);
}

void log_values_floored(QList<double> &values)
{
    // Only an exact zero is replaced, and becomes -25; a negative value gives NaN.
    for (double &v : values)
        v = std::log10(v == 0.0 ? 1e-25 : v);
}

QList<RadarChartWidget::Series> radar_series(QList<set_data0D> &sets, const QList<QString> &setLabels,
                                             const QList<QString> &labels, bool logValues)
{
    QList<RadarChartWidget::Series> out;
    const int n = int(sets.size());
    for (int i = 0; i < n; ++i) {
        // Has to come before the values are copied into the series below.
        if (logValues)
            log_values_floored(sets[i].varValues);
        RadarChartWidget::Series s;
        s.name = setLabels.value(i);
        s.axisLabels = labels;
        s.values = sets[i].varValues;
        s.color = series_color(i, n);
        s.fillColor = s.color;
        s.fillColor.setAlphaF(0.25f);
        out.append(s);
    }
    return out;
}

StackedBarChartWidget::StackedBarPlotData bar_data(QList<set_data0D> &sets, const QList<QString> &setLabels,
                                                   const QList<QString> &labels, bool logValues)
{
    StackedBarChartWidget::StackedBarPlotData data;
    for (int i = 0; i < sets.size(); ++i) {
        if (logValues)
            log_values_floored(sets[i].varValues);
        StackedBarChartWidget::BarGroup group;
        group.name = setLabels.value(i);
        group.visible = true;
        const int m = int(sets[i].varValues.size());
        for (int j = 0; j < m; ++j) {
            StackedBarChartWidget::StackItem item;
            item.name = labels.value(j);
            item.value = sets[i].varValues[j];
            item.color = bar_item_color(i, j, m);
            item.visible = true;
            group.items.append(item);
        }
        data.groups.append(group);
    }
    data.legendMode = StackedBarChartWidget::SharedItems;
    data.valueMode = StackedBarChartWidget::Absolute;
    data.chartMode = StackedBarChartWidget::Grouped;
    return data;
}

void log_series(QList<set_data1D> &series, bool logX, bool logY)
{
    for (set_data1D &s : series) {
        if (logX) {
            for (double &x : s.x)
                x = std::log10(x);
        }
        if (logY) {
            for (double &y : s.y)
                y = std::log10(y);
        }
    }
}

QList<set_data1D> split_by_file(const QList<set_data1D> &series)
{
    // Files are numbered by first appearance over all series, so f means the same file in each of
    // them.
    QList<QString> files;
    for (const set_data1D &s : series) {
        for (const QString &f : s.fileNames) {
            if (!files.contains(f))
                files.append(f);
        }
    }
    QList<set_data1D> out;
    const int n = int(series.size());
    const int nf = int(files.size());
    for (int a = 0; a < n; ++a) {
        const set_data1D &s = series[a];
        for (int f = 0; f < nf; ++f) {
            set_data1D part;
            part.name = s.name + QLatin1Char('(') + QString::number(f) + QLatin1Char(')');
            // With two series and two files, a = 1 and f = 1 give hue 0.5 and lightness 0.6.
            part.color = QColor::fromHslF(float(double(a) / double(n)), 0.8f,
                                          float(0.3 + 0.6 * double(f) / double(nf)), 1.0f);
            for (int k = 0; k < s.x.size(); ++k) {
                if (s.fileNames.value(k) != files[f])
                    continue;
                part.fileNames.append(s.fileNames.value(k));
                part.waterNames.append(s.waterNames.value(k));
                part.x.append(s.x[k]);
                part.y.append(s.y.value(k));
            }
            // Appending empty parts too keeps part f of series a at index a * nf + f.
            out.append(part);
        }
    }
    return out;
}

scatter_input scatter_records(const QList<set_data1D> &series)
{
    scatter_input in;
    for (int i = 0; i < series.size(); ++i) {
        const set_data1D &s = series[i];
        ScatterPlotWidget::Series rec;
        rec.name = s.name;
        rec.color = s.color; // the markers' fill
        rec.pointSize = 6.0;
        rec.visible = true;
        in.series.append(rec);
        // Each point carries i, which is also the position of its record in in.series, because one
        // record is appended per series.
        for (int j = 0; j < s.x.size(); ++j)
            in.points.append({s.x[j], s.y.value(j), i});
    }
    return in;
}

} // namespace chart_config
