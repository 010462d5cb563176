/*
 * Holds the groups, modes, texts and axis models of a stacked or grouped bar chart and works out
 * the space its plot needs. Setters store a value, some after clamping or refusing it, and those
 * that alter the picture call update(), which queues a repaint instead of drawing at once. Grouped
 * mode requires shared items, and the setters for data and modes keep that rule. Layout turns the
 * fonts, group names and tick texts into margins and passes them to PlotLayoutEngine.
 */
#include "StackedBarChartWidget.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

int clampPointSize(int size)
{
    return std::clamp(size, 6, 72);
}

// Keeps the interval count at 1 or more, so ticks() never divides by zero when fed from here.
int intervals(int count)
{
    return count < 2 ? 1 : count;
}

} // namespace

StackedBarChartWidget::StackedBarChartWidget(QWidget *parent) : QWidget(parent)
{
    // The kind is 1 for the X model and 0 for the Y model; setXAxis and setYAxis restore these
    // numbers on whatever axis they are given.
    xAxisModel.kind = 1;
    xAxisModel.label = xAxisTitle;
    xAxisModel.intervalCount = 0;
    yAxisModel.kind = 0;
    yAxisModel.label = yAxisTitle;

    layoutConfig.marginLeft = layoutConfig.marginTop = 10.0;
    layoutConfig.marginRight = layoutConfig.marginBottom = 10.0;
    layoutConfig.titlePlacement.alignment = Qt::AlignCenter;
    layoutConfig.titlePlacement.spaceAfter = 4.0;
    layoutConfig.subtitlePlacement.alignment = Qt::AlignCenter;
    layoutConfig.subtitlePlacement.spaceAfter = 8.0;
    layoutConfig.xAxisLabelPlacement.alignment = Qt::AlignHCenter | Qt::AlignTop;
    layoutConfig.yAxisLabelPlacement.alignment = Qt::AlignCenter;
    layoutConfig.yAxisLabelPlacement.rotation = -90.0;

    setMinimumSize(520, 350);
    setAttribute(Qt::WA_MouseTracking, true);
}

QSize StackedBarChartWidget::sizeHint() const
{
    return QSize(900, 560);
}

QSize StackedBarChartWidget::minimumSizeHint() const
{
    return QSize(460, 320);
}

// Negative values pass; only hidden, NaN and infinite ones are left out.
bool StackedBarChartWidget::counts(const StackItem &item)
{
    return item.visible && std::isfinite(item.value);
}

bool StackedBarChartWidget::validItem(int group, int item) const
{
    return group >= 0 && group < groupData.size() && item >= 0 &&
           item < groupData[group].items.size();
}

// Data and modes.

void StackedBarChartWidget::setPlotData(const StackedBarPlotData &plotData)
{
    groupData = plotData.groups;
    legendMode = plotData.legendMode;
    valueMode = plotData.valueMode;
    chartMode = plotData.chartMode;
    // Overrides what the caller passed, since grouped bars rely on item j meaning the same in each
    // group.
    if (chartMode == Grouped)
        legendMode = SharedItems;
    update();
}

// Besides replacing the groups, this resets all three modes; use setPlotData to keep or choose
// them.
void StackedBarChartWidget::setGroups(const QList<BarGroup> &groups)
{
    groupData = groups;
    legendMode = PerGroupItems;
    valueMode = Absolute;
    chartMode = Stacked;
    update();
}

void StackedBarChartWidget::clearGroups()
{
    groupData.clear();
    // Dropped together with the groups, so no hit for a removed bar is left before the next
    // repaint.
    segmentHits.clear();
    update();
}

void StackedBarChartWidget::setLegendMode(LegendMode mode)
{
    legendMode = chartMode == Grouped ? SharedItems : mode;
    update();
}

void StackedBarChartWidget::setValueMode(ValueMode mode)
{
    valueMode = mode;
    update();
}

// Grouped forces shared items, but going back to stacked does not restore the earlier legend mode.
void StackedBarChartWidget::setChartMode(ChartMode mode)
{
    chartMode = mode;
    if (chartMode == Grouped)
        legendMode = SharedItems;
    update();
}

void StackedBarChartWidget::setGroupVisible(int group, bool visible)
{
    if (group < 0 || group >= groupData.size())
        return;
    groupData[group].visible = visible;
    update();
}

void StackedBarChartWidget::setStackItemVisible(int group, int item, bool visible)
{
    // The group argument is ignored in this mode, even when it is out of range; groups too short
    // to have the item are passed over.
    if (legendMode == SharedItems) {
        // Item j means the same thing in every group.
        if (item >= 0)
            for (BarGroup &g : groupData)
                if (item < g.items.size())
                    g.items[item].visible = visible;
        update();
        return;
    }
    if (!validItem(group, item))
        return;
    groupData[group].items[item].visible = visible;
    update();
}

// Texts and switches.

void StackedBarChartWidget::setTitle(const QString &text)
{
    title = text;
    update();
}

void StackedBarChartWidget::setSubtitle(const QString &text)
{
    subtitle = text;
    update();
}

void StackedBarChartWidget::setXAxisTitle(const QString &text)
{
    // The text is held both here and in the axis model, and the two must change together; the
    // layout reads this one.
    xAxisTitle = text;
    xAxisModel.label = text;
    update();
}

void StackedBarChartWidget::setYAxisTitle(const QString &text)
{
    yAxisTitle = text;
    yAxisModel.label = text;
    update();
}

void StackedBarChartWidget::setXAxis(const PlotAxis &axis)
{
    xAxisModel = axis;
    xAxisModel.kind = 1;
    xAxisTitle = axis.label;
    update();
}

void StackedBarChartWidget::setYAxis(const PlotAxis &axis)
{
    yAxisModel = axis;
    yAxisModel.kind = 0;
    yAxisTitle = axis.label;
    update();
}

void StackedBarChartWidget::setXLabelMode(XLabelMode mode)
{
    xLabelMode = mode;
    update();
}

void StackedBarChartWidget::setShowGrid(bool on)
{
    showGrid = on;
    update();
}

void StackedBarChartWidget::setShowValueLabels(bool on)
{
    showValueLabels = on;
    update();
}

void StackedBarChartWidget::setValueLabelsVertical(bool on)
{
    valueLabelsVertical = on;
    update();
}

void StackedBarChartWidget::setHoverEnabled(bool on)
{
    hoverEnabled = on;
    // Without tracking, Qt sends mouse moves only while a button is held down.
    setMouseTracking(on);
}

// A count of 5 means five intervals and so six tick values; anything below 2 becomes one interval
// with a tick at each end.
void StackedBarChartWidget::setGridCount(int count)
{
    yAxisModel.intervalCount = intervals(count);
    update();
}

void StackedBarChartWidget::setUseFixedYRange(bool on)
{
    // Changes only the mode, so the stored ends are still there when a fixed range is switched on
    // again.
    yAxisModel.rangeMode = on ? 1 : 0;
    update();
}

void StackedBarChartWidget::setFixedYRange(double minimum, double maximum)
{
    // Also refuses NaN ends; an infinite end would give no usable axis either.
    if (!(minimum < maximum) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    yAxisModel.minimum = minimum;
    yAxisModel.maximum = maximum;
    // Accepting a range also switches fixed mode on, whereas a refused pair changes neither the
    // ends nor the mode.
    yAxisModel.rangeMode = 1;
    update();
}

void StackedBarChartWidget::setLayoutConfiguration(const PlotLayoutConfiguration &configuration)
{
    layoutConfig = configuration;
    update();
}

void StackedBarChartWidget::setMargins(const QMarginsF &margins)
{
    layoutConfig.marginLeft = margins.left();
    layoutConfig.marginTop = margins.top();
    layoutConfig.marginRight = margins.right();
    layoutConfig.marginBottom = margins.bottom();
    update();
}

void StackedBarChartWidget::setTitlePointSize(int size)
{
    titlePointSize = clampPointSize(size);
    update();
}

void StackedBarChartWidget::setSubtitlePointSize(int size)
{
    subtitlePointSize = clampPointSize(size);
    update();
}

void StackedBarChartWidget::setAxisLabelPointSize(int size)
{
    axisLabelPointSize = clampPointSize(size);
    update();
}

void StackedBarChartWidget::setTickLabelPointSize(int size)
{
    tickLabelPointSize = clampPointSize(size);
    update();
}

void StackedBarChartWidget::setAutomaticMargins(bool on)
{
    automaticMargins = on;
    update();
}

void StackedBarChartWidget::setRangePaddingFraction(double fraction)
{
    // 1.5 becomes 1 and -0.2 becomes 0; NaN fails the comparison and becomes 0 as well.
    padding = fraction > 0.0 ? std::min(fraction, 1.0) : 0.0;
    update();
}

// Layout.

StackedBarChartWidget::Fonts StackedBarChartWidget::fonts() const
{
    // Each font starts from the widget's own, so family and style follow it and only size and the
    // title's weight differ.
    Fonts f{font(), font(), font(), font()};
    f.title.setPointSize(titlePointSize);
    f.title.setWeight(QFont::Bold);
    f.subtitle.setPointSize(subtitlePointSize);
    f.axisLabel.setPointSize(axisLabelPointSize);
    f.tick.setPointSize(tickLabelPointSize);
    return f;
}

double StackedBarChartWidget::ticks(int i, int n) const
{
    const double lo = effectiveMin();
    const double hi = effectiveMax();
    // For a range of 0 to 20 and five intervals, tick 2 is 2/5 * 20 + 0 = 8. The cast to double
    // prevents integer division, and n must not be 0.
    return double(i) / n * (hi - lo) + lo;
}

QString StackedBarChartWidget::tickText(double v) const
{
    // In percent mode the axis runs in fractions, so 0.25 is written as "25%".
    if (valueMode == Percent)
        return QString::number(v * 100.0, 'f', 0) + QLatin1Char('%');
    return formatValue(v);
}

// Measures texts with the same fonts the layout request carries, so the reserved bands fit what is
// drawn. It changes no member; the adjusted margins live only in the request.
PlotLayoutResult StackedBarChartWidget::calculateLayout(const QRectF &bounds) const
{
    const Fonts f = fonts();
    const QFontMetricsF tick(f.tick);
    const double tickHeight = tick.height();
    const double axisHeight = QFontMetricsF(f.axisLabel).height();

    // Hidden groups still size the label bands, so hiding one does not move the plot.
    double maxName = 0.0;
    for (const BarGroup &g : groupData)
        maxName = std::max(maxName, tick.horizontalAdvance(g.name));

    // Upright names may take at most a third of the height: with 300 available, a tick height of
    // 20 and a longest name of 90, the wish for 120 is cut to 100.
    const double bottomBand = xLabelMode == BottomVertical
                                  ? std::min(bounds.height() / 3.0, 1.5 * tickHeight + maxName)
                                  : 2.4 * tickHeight;
    double topBand = 0.0;
    if (xLabelMode == TopVertical)
        topBand = std::min(bounds.height() / 3.0, tickHeight + maxName);
    else if (xLabelMode == TopHorizontal)
        topBand = 2.0 * tickHeight;

    const int n = intervals(yAxisModel.intervalCount);
    double maxTick = 0.0;
    // Runs to n inclusive because n intervals have n + 1 ticks; the widest text sets the left
    // margin.
    for (int i = 0; i <= n; ++i)
        maxTick = std::max(maxTick, tick.horizontalAdvance(tickText(ticks(i, n))));

    PlotLayoutRequest request;
    request.bounds = bounds;
    request.configuration = layoutConfig;
    // A reference into the request's own copy, so layoutConfig keeps the values that were set.
    PlotLayoutConfiguration &c = request.configuration;
    // Replaces the left and right plot margins only; top and bottom follow the label mode either
    // way. An axis text height of 16 and widest tick of 30 give 70 on the left, and the title
    // offset below of -(30 + 16 + 8) = -54 stays inside it.
    if (automaticMargins) {
        c.plotMarginLeft = axisHeight + maxTick + 24.0;
        c.plotMarginRight = std::max(tickHeight, 12.0);
    }
    c.plotMarginTop = topBand;
    c.plotMarginBottom = bottomBand;
    c.xAxisLabelPlacement.offsetY = xLabelMode == BottomVertical
                                        ? std::min(bounds.height() / 3.0, maxName + 12.0)
                                        : tickHeight + 10.0;
    c.yAxisLabelPlacement.offsetX = -(maxTick + axisHeight + 8.0);
    request.title = title;
    request.subtitle = subtitle;
    request.xAxisLabel = xAxisTitle;
    request.yAxisLabel = yAxisTitle;
    request.titleFont = f.title;
    request.subtitleFont = f.subtitle;
    request.axisLabelFont = f.axisLabel;
    return PlotLayoutEngine::calculate(request);
}

QRectF StackedBarChartWidget::plotRect(const QRectF &bounds) const
{
    // Runs the full layout on each call, so the rectangle reflects the current texts, fonts and
    // modes.
    return calculateLayout(bounds).plotRect;
}
