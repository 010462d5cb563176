/*
 * Supplies fixed sample data and texts for the scatter, radar and bar charts. The functions keep
 * no state and build their result anew on each call, so repeated calls agree. Their parts are tied
 * together by position alone: points name a series by its index, radar values follow the order of
 * the axes, and the bar texts are told apart by their place in the list. A change of order in one
 * function therefore needs the same change in its partner.
 */
#include "PlotDemoData.h"

// The order matters: scatterPoints() refers to Sample A as 0 and Sample B as 1.
QList<ScatterPlotWidget::Series> PlotDemoData::scatterSeries()
{
    ScatterPlotWidget::Series a;
    a.name = QStringLiteral("Sample A");
    a.color = QColor(30, 120, 220);
    a.pointSize = 7.0;
    ScatterPlotWidget::Series b;
    b.name = QStringLiteral("Sample B");
    b.color = QColor(220, 80, 60);
    b.pointSize = 7.0;
    return {a, b};
}

// Each series is a rising line with a small repeating offset from the remainders of i, which gives
// scatter without random numbers. For i = 4 the first loop gives x = 2.0 + 0.15 = 2.15 and y =
// 10.8 + 0.5 = 11.3.
QList<ScatterPlotWidget::Point> PlotDemoData::scatterPoints()
{
    QList<ScatterPlotWidget::Point> points;
    points.reserve(60);
    for (int i = 0; i < 30; ++i)
        points.append({0.5 * i + 0.15 * (i % 3), (0.2 * i + 10.0) + 0.25 * ((i % 5) - 2), 0});
    // The second line starts further right and higher, and its offsets repeat every 4 and 7
    // points: i = 4 gives x = 3.5 and y = 12.72 + 0.22 = 12.94.
    for (int i = 0; i < 30; ++i)
        points.append({0.12 * (i % 4) + (0.5 * i + 1.5), 0.22 * ((i % 7) - 3) + (0.18 * i + 12.0), 1});
    return points;
}

QString PlotDemoData::scatterTitle()
{
    return QStringLiteral("Scatter Plot Demo");
}

QString PlotDemoData::scatterSubtitle()
{
    // The counts are plain text and must be edited when scatterSeries() or scatterPoints()
    // changes.
    return QStringLiteral("Two series \u2022 60 points \u2022 hover to inspect");
}

QList<RadarChartWidget::Axis> PlotDemoData::radarAxes()
{
    // Both value lists in radarSeries() follow this order, from pH to DO; an axis added or moved
    // here needs the same step there.
    return {{QStringLiteral("pH"), 0, 14, true},         {QStringLiteral("Eh (mV)"), -500, 800, true},
            {QStringLiteral("Alkalinity"), 0, 10, true}, {QStringLiteral("Hardness"), 0, 10, true},
            {QStringLiteral("TDS"), 0, 10, true},        {QStringLiteral("DO"), 0, 10, true}};
}

// Each sample has six values, one for each axis: 7.4 is the pH of Sample A and 250 its Eh. The
// fill repeats the line colour with an alpha of 60 out of 255, so one area shows through the
// other.
QList<RadarChartWidget::Series> PlotDemoData::radarSeries()
{
    RadarChartWidget::Series a;
    a.name = QStringLiteral("Sample A and a long legend");
    a.color = QColor(30, 90, 200);
    a.fillColor = QColor(30, 90, 200, 60);
    a.values = {7.4, 250, 3.5, 6.0, 4.2, 8.5};
    RadarChartWidget::Series b;
    b.name = QStringLiteral("Sample B try longer-legend:string");
    b.color = QColor(200, 70, 50);
    b.fillColor = QColor(200, 70, 50, 60);
    b.values = {6.2, 100, 6.8, 3.0, 7.5, 4.0};
    return {a, b};
}

QString PlotDemoData::radarTitle()
{
    return QStringLiteral("test title maker");
}

QString PlotDemoData::radarSubtitle()
{
    return QStringLiteral("this is subtitle");
}

// The groups are solutes and the items are samples. Every group repeats the same three item names
// in the same order, which is what lets one shared legend serve them all.
StackedBarChartWidget::StackedBarPlotData PlotDemoData::groupedBars()
{
    using Chart = StackedBarChartWidget;
    const QStringList samples{QStringLiteral("Sample A"), QStringLiteral("Sample B"),
                              QStringLiteral("Sample C")};
    // One value per sample; no colour, so each sample takes the palette colour of its place.
    const auto group = [&samples](const QString &name, const QList<double> &values) {
        Chart::BarGroup g;
        g.name = name;
        // The loop runs over the samples, not the values, so each group gets exactly three items;
        // value(k) would give 0 where a list is too short.
        for (int k = 0; k < samples.size(); ++k)
            g.items.append({samples[k], values.value(k), QColor(), true});
        return g;
    };
    Chart::StackedBarPlotData data;
    data.groups = {group(QStringLiteral("Na+"), {468, 430, 520}),
                   group(QStringLiteral("K+"), {10.2, 8.5, 13.0}),
                   group(QStringLiteral("Ca++"), {10.3, 18.0, 7.5}),
                   group(QStringLiteral("Mg++"), {53.1, 44.0, 62.0}),
                   group(QStringLiteral("Cl-"), {545, 500, 610}),
                   group(QStringLiteral("SO4--"), {28.2, 36.0, 22.0}),
                   group(QStringLiteral("HCO3-"), {2.3, 3.1, 1.8})};
    data.legendMode = Chart::SharedItems;
    data.valueMode = Chart::Absolute;
    data.chartMode = Chart::Grouped;
    return data;
}

// The groups are elements here, and each has species of its own, so the legend is set per group
// instead of shared.
StackedBarChartWidget::StackedBarPlotData PlotDemoData::stackedBars()
{
    using Chart = StackedBarChartWidget;
    const QList<QColor> colours{QColor(80, 130, 180), QColor(180, 120, 80), QColor(100, 160, 110),
                                QColor(150, 110, 170)};
    const auto group = [&colours](const QString &name, const QList<QPair<QString, double>> &items) {
        Chart::BarGroup g;
        g.name = name;
        // The item list sets the length, so groups may differ: S has two items and U four. Colours
        // restart in each group, which gives Ca++ and HCO3- the same first one; a fifth item would
        // get an invalid QColor from value(k).
        for (int k = 0; k < items.size(); ++k)
            g.items.append({items[k].first, items[k].second, colours.value(k), true});
        return g;
    };
    Chart::StackedBarPlotData data;
    // The totals are meant to differ widely: Ca adds up to 10.3 and U to only 0.053.
    data.groups = {
        group(QStringLiteral("Ca"), {{"Ca++", 8.2}, {"CaHCO3+", 1.4}, {"CaSO4(aq)", 0.7}}),
        group(QStringLiteral("C"), {{"HCO3-", 2.1}, {"CO3--", 0.3}, {"CO2(aq)", 0.9}}),
        group(QStringLiteral("Mg"), {{"Mg++", 3.8}, {"MgHCO3+", 0.6}, {"MgSO4(aq)", 1.1}}),
        group(QStringLiteral("S"), {{"SO4--", 4.5}, {"HSO4-", 0.2}}),
        group(QStringLiteral("U"), {{"UO2++", 0.001},
                                    {"UO2CO3(aq)", 0.004},
                                    {"UO2(CO3)2--", 0.018},
                                    {"UO2(CO3)3----", 0.03}})};
    data.legendMode = Chart::PerGroupItems;
    data.valueMode = Chart::Absolute;
    data.chartMode = Chart::Stacked;
    return data;
}

// The four texts are, in order, title, subtitle, group axis and value axis.
QStringList PlotDemoData::groupedBarTexts()
{
    // The values are sea-water concentrations in mmol/kg, not molalities.
    return {QStringLiteral("Grouped Bar Chart (Shared Items)"),
            QStringLiteral("Samples compared across solutes"), QStringLiteral("Solutes"),
            QStringLiteral("Concentration (mmol/kg)")};
}

// Same order as groupedBarTexts(), so code that reads either list by index can use both.
QStringList PlotDemoData::stackedBarTexts()
{
    return {QStringLiteral("Element Totals by Solute Contribution"), QStringLiteral("Stacked bar plot"),
            QStringLiteral("Elements"), QStringLiteral("Total concentration")};
}
