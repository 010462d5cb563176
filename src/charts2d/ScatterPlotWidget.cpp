/*
 * Keeps the chart's data, axes, fonts and layout settings, and derives from them the ranges, the
 * layout and the data-to-pixel mapping that painting and hover use. Setters only change stored
 * state; ranges and layout are worked out again on each call, so no derived result other than the
 * hover cache can go stale. Points pass through computeAutoRanges and effectiveRanges, whose tick
 * texts help calculateLayout size the margins, and the resulting plot rectangle goes into mapping.
 * Points refer to series by list position, so each use checks that index through isDrawable first.
 */
#include "ScatterPlotWidget.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// With bold false the weight of the base font is kept, not reset to normal.
QFont sizedFont(const QFont &base, int pointSize, bool bold = false)
{
    QFont f = base;
    f.setPointSize(pointSize);
    if (bold)
        f.setWeight(QFont::Bold);
    return f;
}

// The lower bound also keeps zero and negative sizes away from QFont::setPointSize, which needs a
// positive value.
int clampFontSize(int size)
{
    return std::clamp(size, 6, 48);
}

// Interval counts below 2 mean one interval.
int intervals(int count)
{
    // tickTexts divides by this count, so it must not be zero.
    return count < 2 ? 1 : count;
}

} // namespace

ScatterPlotWidget::ScatterPlotWidget(QWidget *parent) : QWidget(parent)
{
    titleFontValue = sizedFont(font(), 16, true);
    subtitleFontValue = sizedFont(font(), 11);
    tickLabelFontValue = sizedFont(font(), 11);
    legendFontValue = sizedFont(font(), 11);
    axisLabelFontValue = sizedFont(font(), 14);

    const int headerAlignment = Qt::AlignLeft | Qt::AlignTop;
    layoutConfig.titlePlacement.alignment = headerAlignment;
    layoutConfig.subtitlePlacement.alignment = headerAlignment;
    layoutConfig.xAxisLabelPlacement.alignment = Qt::AlignHCenter | Qt::AlignTop;
    layoutConfig.xAxisLabelPlacement.offsetY = 20.0;
    layoutConfig.yAxisLabelPlacement.alignment = Qt::AlignHCenter | Qt::AlignTop;
    layoutConfig.yAxisLabelPlacement.offsetX = -40.0;
    layoutConfig.yAxisLabelPlacement.rotation = -90.0;
    layoutConfig.plotMarginLeft = 80.0;
    layoutConfig.plotMarginRight = 6.0;
    layoutConfig.plotMarginTop = 0.0;
    layoutConfig.plotMarginBottom = 26.0;

    // Without mouse tracking Qt sends move events only while a button is held, and the hover tool
    // tip would not appear.
    setAttribute(Qt::WA_MouseTracking, true);
    // paintEvent fills the background itself, or leaves it unfilled for a transparent export.
    setAutoFillBackground(false);
}

// Only the flag is cleared; the old entries stay in hitCache until buildHitCache runs, and until
// then hitTestAll returns nothing.
void ScatterPlotWidget::invalidate()
{
    hitCacheValid = false;
}

// setPoints accepts any seriesIndex, so the bounds test must come before the list access. A point
// whose series does not exist yet is skipped, and appears once that series is added.
bool ScatterPlotWidget::isDrawable(const Point &p) const
{
    return p.seriesIndex >= 0 && p.seriesIndex < seriesData.size() &&
           seriesData[p.seriesIndex].visible;
}

// Stricter than isDrawable. paintPoints groups by isDrawable instead, because it needs the points
// with a non-finite y to break the connecting line.
bool ScatterPlotWidget::isPlottable(const Point &p) const
{
    return isDrawable(p) && std::isfinite(p.x) && std::isfinite(p.y);
}

QString ScatterPlotWidget::displayName(int seriesIndex) const
{
    if (seriesIndex >= 0 && seriesIndex < seriesData.size() && !seriesData[seriesIndex].name.isEmpty())
        return seriesData[seriesIndex].name;
    // Numbering starts at 1, so an unnamed series at index 0 reads "Series 1".
    return QStringLiteral("Series %1").arg(seriesIndex + 1);
}

void ScatterPlotWidget::clear()
{
    // Axes, texts, fonts and layout are kept. With no points left, automatic ranges fall back to 0
    // to 1.
    seriesData.clear();
    pointData.clear();
    invalidate();
    update();
}

int ScatterPlotWidget::addSeries(const Series &series)
{
    seriesData.append(series);
    invalidate();
    update();
    // The returned index is the value a Point needs in seriesIndex to belong to this series.
    return int(seriesData.size()) - 1;
}

void ScatterPlotWidget::setSeries(int index, const Series &series)
{
    if (index < 0 || index >= seriesData.size())
        return;
    seriesData[index] = series;
    invalidate();
    update();
}

void ScatterPlotWidget::setSeriesVisible(int index, bool visible)
{
    if (index < 0 || index >= seriesData.size() || seriesData[index].visible == visible)
        return;
    seriesData[index].visible = visible;
    invalidate();
    update();
}

void ScatterPlotWidget::setPoints(const QList<Point> &points)
{
    // Hover entries refer to points by their position in this list, so replacing it makes the old
    // entries meaningless.
    pointData = points;
    invalidate();
    update();
}

void ScatterPlotWidget::setRangeMode(RangeMode newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    // effectiveRanges and tickCount read the flag of each axis, not mode, so both axes must be
    // switched along with it.
    xAxisModel.rangeMode = yAxisModel.rangeMode = (mode == Fixed) ? 1 : 0;
    invalidate();
    update();
}

void ScatterPlotWidget::setXAxis(const PlotAxis &axis)
{
    // The axis brings its own label, which replaces one set earlier; call setXAxisLabel after this
    // to override it.
    xAxisModel = axis;
    xAxisLabel = axis.label;
    // The chart counts as Fixed only when both axes are. With x fixed and y automatic the mode is
    // Auto, yet x still uses its own limits.
    mode = (xAxisModel.rangeMode == 1 && yAxisModel.rangeMode == 1) ? Fixed : Auto;
    invalidate();
    update();
}

void ScatterPlotWidget::setYAxis(const PlotAxis &axis)
{
    yAxisModel = axis;
    yAxisLabel = axis.label;
    mode = (xAxisModel.rangeMode == 1 && yAxisModel.rangeMode == 1) ? Fixed : Auto;
    invalidate();
    update();
}

void ScatterPlotWidget::setFixedXRange(double minimum, double maximum)
{
    xAxisModel.minimum = minimum;
    xAxisModel.maximum = maximum;
    invalidate();
    if (mode == Fixed)
        update();
}

void ScatterPlotWidget::setFixedYRange(double minimum, double maximum)
{
    yAxisModel.minimum = minimum;
    yAxisModel.maximum = maximum;
    invalidate();
    if (mode == Fixed)
        update();
}

void ScatterPlotWidget::setXGridCount(int count)
{
    xAxisModel.intervalCount = std::clamp(count, 1, 50);
    update();
}

void ScatterPlotWidget::setYGridCount(int count)
{
    yAxisModel.intervalCount = std::clamp(count, 1, 50);
    update();
}

void ScatterPlotWidget::setRangePaddingFraction(double fraction)
{
    // For example 0.7 is stored as 0.5, and -1 as 0.
    padding = fraction > 0.0 ? std::min(fraction, 0.5) : 0.0; // NaN gives 0 too
    invalidate();
    update();
}

void ScatterPlotWidget::setTitle(const QString &text)
{
    title = text;
    update();
}

void ScatterPlotWidget::setSubtitle(const QString &text)
{
    subtitle = text;
    update();
}

void ScatterPlotWidget::setXAxisLabel(const QString &text)
{
    if (text == xAxisLabel)
        return;
    xAxisLabel = text;
    update();
}

void ScatterPlotWidget::setYAxisLabel(const QString &text)
{
    if (text == yAxisLabel)
        return;
    yAxisLabel = text;
    update();
}

void ScatterPlotWidget::setTitlePointSize(int size)
{
    titleFontValue.setPointSize(clampFontSize(size));
    update();
}

void ScatterPlotWidget::setSubtitlePointSize(int size)
{
    subtitleFontValue.setPointSize(clampFontSize(size));
    update();
}

void ScatterPlotWidget::setAxisLabelPointSize(int size)
{
    axisLabelFontValue.setPointSize(clampFontSize(size));
    update();
}

void ScatterPlotWidget::setTickLabelPointSize(int size)
{
    tickLabelFontValue.setPointSize(clampFontSize(size));
    update();
}

void ScatterPlotWidget::setLegendPointSize(int size)
{
    legendFontValue.setPointSize(clampFontSize(size));
    update();
}

void ScatterPlotWidget::setShowGrid(bool on)
{
    showGrid = on;
    update();
}

void ScatterPlotWidget::setShowLegend(bool on)
{
    showLegend = on;
    update();
}

void ScatterPlotWidget::setConnectPoints(bool on)
{
    joinPoints = on;
    update();
}

void ScatterPlotWidget::setLayoutConfiguration(const PlotLayoutConfiguration &configuration)
{
    // Replaces the whole configuration, including the constructor's defaults and earlier
    // setMinimumMargins values, so call this before setMinimumMargins.
    layoutConfig = configuration;
    invalidate();
    update();
}

void ScatterPlotWidget::setAutomaticMargins(bool on)
{
    if (on == automaticMargins)
        return;
    automaticMargins = on;
    invalidate();
    update();
}

void ScatterPlotWidget::setMinimumMargins(double left, double top, double right, double bottom)
{
    // These outer margins are separate from the plotMargin fields, which are the ones automatic
    // margins enlarge.
    layoutConfig.marginLeft = left;
    layoutConfig.marginTop = top;
    layoutConfig.marginRight = right;
    layoutConfig.marginBottom = bottom;
    invalidate();
    update();
}

void ScatterPlotWidget::setMargins(const QMarginsF &margins)
{
    setMinimumMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
}

void ScatterPlotWidget::computeAutoRanges(double &xMin, double &xMax, double &yMin,
                                          double &yMax) const
{
    xMin = xMax = yMin = yMax = 0.0;
    bool found = false;
    for (const Point &p : pointData) {
        if (!isPlottable(p))
            continue;
        if (!found) {
            // The first plottable point seeds the limits; starting from 0 would pull zero into the
            // range of data such as 100 to 200.
            xMin = xMax = p.x;
            yMin = yMax = p.y;
            found = true;
            continue;
        }
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    if (!found) {
        xMin = yMin = 0.0;
        // This fallback is returned as it is, without padding or rounding.
        xMax = yMax = 1.0;
        return;
    }

    // Pad each end by a share of the span, then round outward to nice steps.
    const auto pad = [this](double &lo, double &hi, int count) {
        // With padding 0.05, data from 10 to 30 has span 20 and becomes 9 to 31 before rounding.
        // If all values equal 5, the span is taken as 5, giving 4.75 to 5.25; if all are 0, it is
        // taken as 1, giving -0.05 to 0.05.
        double span = hi - lo;
        if (span == 0.0)
            span = std::max(std::abs(lo), 1.0);
        lo -= span * padding;
        hi += span * padding;
        const PlotNiceRange nice = PlotAxis::niceLinearRange(lo, hi, intervals(count));
        lo = nice.min;
        hi = nice.max;
    };
    pad(xMin, xMax, xAxisModel.intervalCount);
    pad(yMin, yMax, yAxisModel.intervalCount);
}

void ScatterPlotWidget::effectiveRanges(double &xMin, double &xMax, double &yMin,
                                        double &yMax) const
{
    // The automatic ranges are computed even if both axes are fixed, then overwritten axis by
    // axis, which is what allows one fixed and one automatic axis. Each call walks all points.
    computeAutoRanges(xMin, xMax, yMin, yMax);
    if (xAxisModel.rangeMode == 1) {
        xMin = xAxisModel.minimum;
        xMax = xAxisModel.maximum;
    }
    if (yAxisModel.rangeMode == 1) {
        yMin = yAxisModel.minimum;
        yMax = yAxisModel.maximum;
    }
    // Mapping and ticks need a span to spread over: a range of 3 to 3 becomes 2 to 4.
    if (xMin == xMax) {
        xMin -= 1.0;
        xMax += 1.0;
    }
    if (yMin == yMax) {
        yMin -= 1.0;
        yMax += 1.0;
    }
}

PlotLayoutResult ScatterPlotWidget::calculateLayout(const QRectF &rect) const
{
    PlotLayoutRequest request;
    request.bounds = rect;
    // The margins below are enlarged in this copy only, so layoutConfig keeps the configured
    // values and switching automatic margins off restores them.
    request.configuration = layoutConfig;

    if (automaticMargins) {
        // Room for the widest y tick label and the axis titles.
        double xMin, xMax, yMin, yMax;
        // Ranges depend on data and axes but not on the rectangle, so they can be known before the
        // layout that needs their label widths.
        effectiveRanges(xMin, xMax, yMin, yMax);
        const QFontMetricsF tick(tickLabelFontValue);
        const QFontMetricsF axis(axisLabelFontValue);
        double left = std::max(tick.horizontalAdvance(yAxisModel.formatValue(yMin)),
                               tick.horizontalAdvance(yAxisModel.formatValue(yMax)));
        if (!yAxisLabel.isEmpty())
            left += axis.height() + 8.0;
        left += 16.0;
        double bottom = tick.height() + 10.0;
        if (!xAxisLabel.isEmpty())
            bottom += axis.height() + 6.0;
        PlotLayoutConfiguration &c = request.configuration;
        // Configured margins act as lower limits. With the constructor's defaults the right margin
        // of 6 grows to 8, while a needed left margin of 60 stays at 80.
        c.plotMarginLeft = std::max(c.plotMarginLeft, left);
        c.plotMarginRight = std::max(c.plotMarginRight, 8.0);
        c.plotMarginBottom = std::max(c.plotMarginBottom, bottom);
        // Keep the y title clear of the widest tick label actually drawn.
        double widest = 0.0;
        for (const QString &text : tickTexts(yAxisModel, yMin, yMax))
            widest = std::max(widest, tick.horizontalAdvance(text));
        // Offsets to the left are negative, so min picks the one farther out. With a widest label
        // of 40 and an axis font height of 20 the result is -60, which beats the default -40; a
        // label of 10 gives only -30, so -40 stays. The first 6 is the gap paintAxesAndGrid leaves
        // between labels and plot.
        c.yAxisLabelPlacement.offsetX =
            std::min(c.yAxisLabelPlacement.offsetX, -(6.0 + widest + 4.0 + axis.height() / 2.0));
    }

    request.title = title;
    request.subtitle = subtitle;
    request.xAxisLabel = xAxisLabel;
    request.yAxisLabel = yAxisLabel;
    request.titleFont = titleFontValue;
    request.subtitleFont = subtitleFontValue;
    request.axisLabelFont = axisLabelFontValue;
    request.showLegend = showLegend;
    return PlotLayoutEngine::calculate(request);
}

QRectF ScatterPlotWidget::plotRect(const QRectF &rect) const
{
    // Runs the full layout; a caller that also needs the legend rectangle should call
    // calculateLayout once and read both.
    return calculateLayout(rect).plotRect;
}

QRectF ScatterPlotWidget::legendRect(const QRectF &rect) const
{
    return calculateLayout(rect).legendRect;
}

ScatterPlotWidget::Mapping ScatterPlotWidget::mapping(const QRectF &plot) const
{
    // The axes are copied, so writing effective limits into them leaves the widget's own fixed
    // limits unchanged.
    Mapping m{xAxisModel, yAxisModel, plot};
    effectiveRanges(m.x.minimum, m.x.maximum, m.y.minimum, m.y.maximum);
    return m;
}

QPointF ScatterPlotWidget::Mapping::map(double vx, double vy) const
{
    // Widget y grows downward, so the y share is taken from the bottom edge. With the plot at y
    // 10, height 200 and a normalized value of 0.25, the result is 160.
    return QPointF(plot.x() + x.normalized(vx) * plot.width(),
                   plot.y() + plot.height() - y.normalized(vy) * plot.height());
}

// A fixed axis is cut into exactly the configured number of intervals. An automatic one asks
// niceLinearRange for the count, which may differ from the configured one.
int ScatterPlotWidget::tickCount(const PlotAxis &axis, double lo, double hi)
{
    if (axis.rangeMode == 1)
        return intervals(axis.intervalCount);
    return intervals(PlotAxis::niceLinearRange(lo, hi, intervals(axis.intervalCount)).count);
}

QStringList ScatterPlotWidget::tickTexts(const PlotAxis &axis, double lo, double hi)
{
    const int count = tickCount(axis, lo, hi);
    // Ticks a rounding error away from zero read as zero.
    const double end = std::max(std::abs(lo), std::abs(hi));
    // The tolerance grows with the range: ends of -1000 and 1000 give 1e-9, so a middle tick of
    // 1e-13 is formatted as 0.
    const double eps = end > 1.0 ? 1e-12 * end : 1e-12;
    QStringList texts;
    // Yields count + 1 texts, both ends included: 0 to 10 in 5 intervals gives the values 0, 2, 4,
    // 6, 8 and 10. paintAxesAndGrid indexes the list on that basis.
    for (int k = 0; k <= count; ++k) {
        const double v = lo + (hi - lo) * k / count;
        texts << axis.formatValue(std::abs(v) < eps ? 0.0 : v);
    }
    return texts;
}

QPointF ScatterPlotWidget::mapToPlot(const QRectF &plot, double x, double y) const
{
    // Builds a new mapping, and so scans all points, for each call; loops should take mapping()
    // once and call map on it.
    return mapping(plot).map(x, y);
}
