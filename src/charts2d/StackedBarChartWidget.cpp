#include "StackedBarChartWidget.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

int clampPointSize(int size)
{
    return std::clamp(size, 6, 72);
}

int intervals(int count)
{
    return count < 2 ? 1 : count;
}

} // namespace

StackedBarChartWidget::StackedBarChartWidget(QWidget *parent) : QWidget(parent)
{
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
    if (chartMode == Grouped)
        legendMode = SharedItems;
    update();
}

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
    setMouseTracking(on);
}

void StackedBarChartWidget::setGridCount(int count)
{
    yAxisModel.intervalCount = intervals(count);
    update();
}

void StackedBarChartWidget::setUseFixedYRange(bool on)
{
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
    padding = fraction > 0.0 ? std::min(fraction, 1.0) : 0.0;
    update();
}

// Group arithmetic.

QList<int> StackedBarChartWidget::visibleGroupIndices() const
{
    QList<int> out;
    for (int g = 0; g < groupData.size(); ++g)
        if (groupData[g].visible)
            out << g;
    return out;
}

int StackedBarChartWidget::maxVisibleItemCount() const
{
    int most = 0;
    for (const BarGroup &g : groupData) {
        if (!g.visible)
            continue;
        int n = 0;
        for (const StackItem &item : g.items)
            if (item.visible)
                ++n;
        most = std::max(most, n);
    }
    return most;
}

bool StackedBarChartWidget::hasNegativeValues() const
{
    for (const BarGroup &g : groupData) {
        if (!g.visible)
            continue;
        for (const StackItem &item : g.items)
            if (counts(item) && item.value < 0.0)
                return true;
    }
    return false;
}

double StackedBarChartWidget::groupPositiveTotal(int group) const
{
    if (group < 0 || group >= groupData.size())
        return 0.0;
    double sum = 0.0;
    for (const StackItem &item : groupData[group].items)
        if (counts(item) && item.value > 0.0)
            sum += item.value;
    return sum;
}

double StackedBarChartWidget::groupNegativeTotal(int group) const
{
    if (group < 0 || group >= groupData.size())
        return 0.0;
    double sum = 0.0;
    for (const StackItem &item : groupData[group].items)
        if (counts(item) && item.value < 0.0)
            sum += item.value;
    return sum;
}

double StackedBarChartWidget::groupAbsoluteTotal(int group) const
{
    return groupPositiveTotal(group) + std::abs(groupNegativeTotal(group));
}

double StackedBarChartWidget::groupNetTotal(int group) const
{
    return groupPositiveTotal(group) + groupNegativeTotal(group);
}

double StackedBarChartWidget::groupTotal(int group) const
{
    return groupNetTotal(group);
}

double StackedBarChartWidget::groupMinItemValue(int group) const
{
    if (group < 0 || group >= groupData.size())
        return 0.0;
    double lowest = 0.0;
    for (const StackItem &item : groupData[group].items)
        if (counts(item))
            lowest = std::min(lowest, item.value);
    return lowest;
}

double StackedBarChartWidget::groupMaxItemValue(int group) const
{
    if (group < 0 || group >= groupData.size())
        return 0.0;
    const double absolute = groupAbsoluteTotal(group);
    if (valueMode == Percent && !(absolute > 0.0))
        return 0.0;
    double highest = 0.0;
    for (const StackItem &item : groupData[group].items)
        if (counts(item))
            highest = std::max(highest, valueMode == Percent ? item.value / absolute : item.value);
    return highest;
}

// Value range of the Y axis.

double StackedBarChartWidget::effectiveMin() const
{
    if (yAxisModel.rangeMode == 1)
        return yAxisModel.minimum;
    if (valueMode == Percent)
        return hasNegativeValues() ? -1.0 : 0.0;
    const QList<int> shown = visibleGroupIndices();
    if (shown.isEmpty())
        return 0.0;
    double lo = 0.0, hi = 0.0;
    for (int g : shown) {
        lo = std::min(lo, chartMode == Grouped ? groupMinItemValue(g) : groupNegativeTotal(g));
        hi = std::max(hi, chartMode == Grouped ? groupMaxItemValue(g) : groupPositiveTotal(g));
    }
    if (lo >= 0.0)
        return 0.0;
    double span = hi - lo;
    if (!(span > 0.0))
        span = std::max(std::abs(lo), 1.0);
    return PlotAxis::niceLinearRange(lo - span * padding, hi + span * padding,
                                     intervals(yAxisModel.intervalCount))
        .min;
}

double StackedBarChartWidget::effectiveMax() const
{
    if (yAxisModel.rangeMode == 1)
        return yAxisModel.maximum;
    if (valueMode == Percent)
        return 1.0;
    const QList<int> shown = visibleGroupIndices();
    if (shown.isEmpty())
        return 1.0;
    double lo = 0.0, hi = 0.0;
    for (int g : shown) {
        lo = std::min(lo, chartMode == Grouped ? groupMinItemValue(g) : groupNegativeTotal(g));
        hi = std::max(hi, chartMode == Grouped ? groupMaxItemValue(g) : groupPositiveTotal(g));
    }
    const double base = lo < 0.0 ? lo : 0.0;
    double span = hi - base;
    if (!(span > 0.0))
        span = std::max(std::abs(hi), 1.0);
    return PlotAxis::niceLinearRange(base < 0.0 ? base - span * padding : base, hi + span * padding,
                                     intervals(yAxisModel.intervalCount))
        .max;
}

double StackedBarChartWidget::normalizedValue(double v) const
{
    const double lo = effectiveMin();
    const double hi = effectiveMax();
    if (lo >= hi || !std::isfinite(v))
        return 0.0;
    return std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
}

double StackedBarChartWidget::valueToY(const QRectF &plot, double v) const
{
    const double n = normalizedValue(v);
    return invertYAxis ? plot.top() + n * plot.height() : plot.top() + plot.height() - n * plot.height();
}

QString StackedBarChartWidget::formatValue(double v) const
{
    if (!std::isfinite(v))
        return QString();
    if (v == 0.0)
        return QStringLiteral("0");
    const double a = std::abs(v);
    if (a < 0.001 || a >= 100000.0)
        return QString::number(v, 'e', 3);
    return QString::number(v, 'g', 5);
}

// Colours and names.

QColor StackedBarChartWidget::defaultStackColor(int item)
{
    static const QList<QColor> palette = {
        QColor(80, 130, 180), QColor(180, 120, 80), QColor(100, 160, 110), QColor(150, 110, 170),
        QColor(190, 160, 80), QColor(90, 160, 170), QColor(170, 100, 120), QColor(120, 120, 120)};
    if (palette.isEmpty())
        return QColor(80, 130, 180);
    const int n = int(palette.size());
    return palette[((item % n) + n) % n];
}

QColor StackedBarChartWidget::stackColor(int group, int item) const
{
    if (validItem(group, item)) {
        if (legendMode == SharedItems) {
            for (const BarGroup &g : groupData)
                if (item < g.items.size() && g.items[item].color.isValid())
                    return g.items[item].color;
        } else if (groupData[group].items[item].color.isValid()) {
            return groupData[group].items[item].color;
        }
    }
    return defaultStackColor(item);
}

QString StackedBarChartWidget::displayItemName(int group, int item) const
{
    if (legendMode == SharedItems && item >= 0 && !groupData.isEmpty() &&
        item < groupData.first().items.size())
        return groupData.first().items[item].name;
    if (validItem(group, item))
        return groupData[group].items[item].name;
    return QString();
}

// Layout.

StackedBarChartWidget::Fonts StackedBarChartWidget::fonts() const
{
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
    return double(i) / n * (hi - lo) + lo;
}

QString StackedBarChartWidget::tickText(double v) const
{
    if (valueMode == Percent)
        return QString::number(v * 100.0, 'f', 0) + QLatin1Char('%');
    return formatValue(v);
}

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
    for (int i = 0; i <= n; ++i)
        maxTick = std::max(maxTick, tick.horizontalAdvance(tickText(ticks(i, n))));

    PlotLayoutRequest request;
    request.bounds = bounds;
    request.configuration = layoutConfig;
    PlotLayoutConfiguration &c = request.configuration;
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
    return calculateLayout(bounds).plotRect;
}
