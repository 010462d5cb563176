/*
 * Keeps the radar chart's axes, series and options, turns values into fractions of the radius, and
 * answers hover queries. A setter that alters the drawing calls changed(), which drops the kept
 * picture and schedules a paint; one that can move points on their axes also calls staleHits(),
 * and hover then finds nothing until a paint rebuilds the hit cache. Painting takes one range per
 * axis from axisRanges() and maps values through normalizedIn(). A freeze stores raw extents,
 * which axisRange() prefers to the live ones. Mouse moves run through hitTestAll() and
 * tooltipText() to the tooltip.
 */
#include "RadarChartWidget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

RadarChartWidget::RadarChartWidget(QWidget *parent) : QWidget(parent)
{
    baseFont = font();
    // A font sized in pixels reports a point size of -1. The title, subtitle and point label fonts
    // are derived by adding to this size, so it has to be a real one.
    if (baseFont.pointSize() <= 0)
        baseFont.setPointSize(12);
    baseFont.setFamily(QStringLiteral("Helvetica"));

    layoutConfig.marginLeft = layoutConfig.marginTop = 18.0;
    layoutConfig.marginRight = layoutConfig.marginBottom = 18.0;
    layoutConfig.titlePlacement.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    layoutConfig.subtitlePlacement.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    layoutConfig.titlePlacement.spaceAfter = 0.0;
    layoutConfig.subtitlePlacement.spaceAfter = 10.0;
    layoutConfig.headerInsetX = 5.0;
    layoutConfig.headerInsetY = 0.0;
    // The legend width is held twice, and calculateLayout() lets the member win, so both are set
    // together here and in setLayoutConfiguration().
    layoutConfig.legendWidth = legendWidth;

    angularAxis.kind = 2;
    angularAxis.label = QStringLiteral("Axes");
    angularAxis.minimum = 0.0;
    angularAxis.maximum = 1.0;
    angularAxis.intervalCount = 0;

    // Qt does not erase the widget before a paint with this attribute, so paintChart() has to fill
    // the rectangle before it draws anything else.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAutoFillBackground(false);
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // tooltip.
    setAttribute(Qt::WA_MouseTracking, true);
}

QSize RadarChartWidget::sizeHint() const
{
    return QSize(500, 500);
}

QSize RadarChartWidget::minimumSizeHint() const
{
    return QSize(200, 200);
}

void RadarChartWidget::staleHits()
{
    hitCacheValid = false;
}

void RadarChartWidget::changed()
{
    // A null image has no size, so paintEvent() finds a mismatch with the widget's pixels and
    // draws afresh.
    picture = QImage();
    update();
}

void RadarChartWidget::changeEvent(QEvent *event)
{
    // The labels follow the widget's font and style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::PaletteChange)
        picture = QImage();
    QWidget::changeEvent(event);
}

// Model.

void RadarChartWidget::clear()
{
    axisList.clear();
    seriesList.clear();
    staleHits();
    changed();
}

void RadarChartWidget::setAxes(const QList<Axis> &axes)
{
    axisList = axes;
    staleHits();
    changed();
}

int RadarChartWidget::addSeries(const Series &s)
{
    seriesList.append(s);
    staleHits();
    changed();
    // The index stays good for setSeriesVisible() until clear(), because series are only appended.
    return int(seriesList.size()) - 1;
}

void RadarChartWidget::setAxisEnabled(int index, bool enabled)
{
    if (index < 0 || index >= axisList.size() || axisList[index].enabled == enabled)
        return;
    axisList[index].enabled = enabled;
    staleHits();
    changed();
}

void RadarChartWidget::setSeriesVisible(int index, bool visible)
{
    if (index < 0 || index >= seriesList.size() || seriesList[index].visible == visible)
        return;
    seriesList[index].visible = visible;
    // Hidden series take no part in the live extents, so hiding one can move the points of the
    // others too.
    staleHits();
    changed();
}

// Options.

void RadarChartWidget::setTitle(const QString &text)
{
    title = text;
    // A title can shift the plot area, yet the hits are not marked stale here: the next paint
    // compares the plot rectangle with the one the hits were built for.
    changed();
}

void RadarChartWidget::setSubtitle(const QString &text)
{
    subtitle = text;
    changed();
}

void RadarChartWidget::setChartStyle(ChartStyle newStyle)
{
    if (newStyle == style)
        return;
    style = newStyle;
    // The hits stay valid, because a series' points on the axes are the same in each style.
    changed();
}

void RadarChartWidget::setChartStyle(int styleEnumValue)
{
    // The cast below relies on the enum running without gaps from RadarPolygon to StarfishBars.
    if (styleEnumValue < RadarPolygon || styleEnumValue > StarfishBars)
        return;
    setChartStyle(ChartStyle(styleEnumValue));
}

void RadarChartWidget::setScaleMode(ScaleMode newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    staleHits();
    changed();
}

void RadarChartWidget::setFixedMax(double value)
{
    fixedMaximum = value;
    staleHits();
    if (mode == FixedMax)
        changed();
}

void RadarChartWidget::setFixedMaxSlot(double maxValue)
{
    setFixedMax(maxValue);
}

void RadarChartWidget::setRingCount(int count)
{
    // Ring radii are divided by this count, so it may not fall below 1.
    ringTotal = std::max(count, 1);
    changed();
}

void RadarChartWidget::setRingCountSlot(int count)
{
    setRingCount(count);
}

void RadarChartWidget::setShowMinorRings(bool on)
{
    showMinorRings = on;
    changed();
}

void RadarChartWidget::setMinorRingsPerMajor(int count)
{
    minorRingsPerMajor = std::max(count, 1);
    changed();
}

void RadarChartWidget::setShowAxisLabels(bool on)
{
    showAxisLabels = on;
    changed();
}

void RadarChartWidget::setShowLegend(bool on)
{
    showLegend = on;
    changed();
}

void RadarChartWidget::setTheme(const Theme &newTheme)
{
    themeValue = newTheme;
    staleHits();
    changed();
}

void RadarChartWidget::setLayoutConfiguration(const PlotLayoutConfiguration &configuration)
{
    layoutConfig = configuration;
    legendWidth = configuration.legendWidth;
    staleHits();
    changed();
}

void RadarChartWidget::setLegendTextMaxWidth(double textWidth)
{
    legendTextMaxWidth = textWidth;
    changed();
}

void RadarChartWidget::setRadialAxis(const PlotAxis &axis)
{
    fixedMaximum = axis.maximum;
    ringTotal = std::max(axis.intervalCount, 1);
    // radialAxis() writes 0 for AutoMax and for Unscaled, and 0 is read back here as AutoMax.
    mode = axis.rangeMode == 1 ? FixedMax : AutoMax;
    staleHits();
    changed();
}

PlotAxis RadarChartWidget::radialAxis() const
{
    PlotAxis axis;
    axis.kind = 3;
    axis.rangeMode = mode == FixedMax ? 1 : 0;
    axis.maximum = fixedMaximum;
    axis.intervalCount = ringTotal;
    return axis;
}

void RadarChartWidget::setAngularAxis(const PlotAxis &axis)
{
    angularAxis = axis;
    angularAxis.kind = 2;
}

// Scale.

bool RadarChartWidget::hasValue(const Series &s, int axis) const
{
    return axis >= 0 && axis < s.values.size() && std::isfinite(s.values[axis]);
}

// Finds the smallest and largest finite value on one axis over the visible series. The first value
// seeds both ends, so -5 and -2 give -5..-2 and are not stretched to 0. With no value it returns
// false and leaves lo and hi as the caller set them.
bool RadarChartWidget::axisExtent(int axis, double &lo, double &hi) const
{
    bool found = false;
    for (const Series &s : seriesList) {
        if (!s.visible || !hasValue(s, axis))
            continue;
        const double v = s.values[axis];
        lo = found ? std::min(lo, v) : v;
        hi = found ? std::max(hi, v) : v;
        found = true;
    }
    return found;
}

// Pools the values of the enabled axes into one extent, so that Unscaled draws them all to the
// same scale. Values beyond the axes, or axes beyond the values, are cut off by the smaller count.
bool RadarChartWidget::sharedExtent(double &lo, double &hi) const
{
    bool found = false;
    for (const Series &s : seriesList) {
        if (!s.visible)
            continue;
        const int n = int(std::min(axisList.size(), s.values.size()));
        for (int j = 0; j < n; ++j) {
            if (!axisList[j].enabled || !std::isfinite(s.values[j]))
                continue;
            lo = found ? std::min(lo, s.values[j]) : s.values[j];
            hi = found ? std::max(hi, s.values[j]) : s.values[j];
            found = true;
        }
    }
    return found;
}

void RadarChartWidget::applyLowerPadding(double &lo, double hi)
{
    // Keeps the smallest value off the centre, where missing values sit: 10..30 becomes 9..30, and
    // 10 then lies at 1/21 of the radius. An extent of zero width is left alone.
    if (hi - lo > 0.0)
        lo -= 0.05 * (hi - lo);
}

RadarChartWidget::Range RadarChartWidget::axisRange(int axis) const
{
    Range r;
    if (axis < 0 || axis >= axisList.size())
        return r;
    // The frozen shared extent comes first, then the frozen extent of the axis, then the live one.
    // Frozen extents are stored without padding, so it is added on each read.
    if (frozen && mode == Unscaled && frozenGlobalValid) {
        r = {frozenGlobalMin, frozenGlobalMax, true};
        applyLowerPadding(r.lo, r.hi);
        return r;
    }
    // An axis added after the freeze has no stored extent and falls through to the live range.
    if (frozen && axis < frozenMins.size() && axis < frozenMaxs.size()) {
        r = {frozenMins[axis], frozenMaxs[axis], true};
        applyLowerPadding(r.lo, r.hi);
        return r;
    }
    switch (mode) {
    case Unscaled:
        r.found = sharedExtent(r.lo, r.hi);
        applyLowerPadding(r.lo, r.hi);
        break;
    case FixedMax:
        r.found = axisExtent(axis, r.lo, r.hi);
        if (r.found) {
            // The fixed maximum widens the data's extent and never cuts it: values 2..8 give 2..10
            // with a maximum of 10, and stay 2..8 with a maximum of 5.
            r.lo = std::min(fixedMaximum, r.lo);
            r.hi = std::max(fixedMaximum, r.hi);
        }
        break;
    default:
        r.found = axisExtent(axis, r.lo, r.hi);
        applyLowerPadding(r.lo, r.hi);
        break;
    }
    return r;
}

QList<RadarChartWidget::Range> RadarChartWidget::axisRanges() const
{
    QList<Range> out;
    out.reserve(axisList.size());
    for (int i = 0; i < axisList.size(); ++i)
        out << axisRange(i);
    return out;
}

double RadarChartWidget::normalizedIn(const Range &range, double value)
{
    // An axis without values or with a range of zero width maps to the centre, which also keeps
    // the division below from dividing by zero.
    if (!range.found || !std::isfinite(value) || !(range.lo < range.hi))
        return 0.0;
    // In 9..30 the value 20 gives 11/21, about 0.52. The clamp matters once a frozen range meets
    // values outside it, which then stop at the centre or the rim.
    return std::clamp((value - range.lo) / (range.hi - range.lo), 0.0, 1.0);
}

double RadarChartWidget::normalizedValue(int index, double value) const
{
    if (index < 0 || index >= axisList.size())
        return 0.0;
    return normalizedIn(axisRange(index), value);
}

// Gives the lower end without the padding of axisRange(), falling back to the axis's own min when
// no visible series has a value.
double RadarChartWidget::effectiveMinForAxis(int index) const
{
    if (index < 0 || index >= axisList.size())
        return 0.0;
    double lo = 0.0, hi = 0.0;
    const bool found = mode == Unscaled ? sharedExtent(lo, hi) : axisExtent(index, lo, hi);
    return found ? lo : axisList[index].min;
}

double RadarChartWidget::effectiveMaxForAxis(int index) const
{
    if (index < 0 || index >= axisList.size())
        return 1.0;
    if (mode == FixedMax)
        return fixedMaximum;
    double lo = 0.0, hi = 0.0;
    return axisExtent(index, lo, hi) ? hi : axisList[index].max;
}

void RadarChartWidget::freezeCurrentScale()
{
    // Cleared first, or the shared extent of an earlier freeze could outlive a change of mode.
    frozenGlobalValid = false;
    if (mode == Unscaled) {
        double lo = 0.0, hi = 0.0;
        if (sharedExtent(lo, hi)) {
            frozenGlobalMin = lo;
            frozenGlobalMax = hi;
            frozenGlobalValid = true;
        }
    }
    frozenMins.resize(axisList.size());
    frozenMaxs.resize(axisList.size());
    // The per-axis extents are stored in Unscaled as well, so axisRange() has something to use if
    // the mode changes during the freeze. Both calls measure the live data, so freezing again
    // takes new extents.
    for (int i = 0; i < axisList.size(); ++i) {
        frozenMins[i] = effectiveMinForAxis(i);
        frozenMaxs[i] = effectiveMaxForAxis(i);
    }
    frozen = true;
    staleHits();
    changed();
}

void RadarChartWidget::unfreezeScale()
{
    frozen = false;
    frozenGlobalValid = false;
    frozenGlobalMin = 0.0;
    frozenGlobalMax = 1.0;
    frozenMins.clear();
    frozenMaxs.clear();
    staleHits();
    changed();
}

double RadarChartWidget::computeAutoMax() const
{
    // A positive cache is a finished result; -1 marks it empty. The result is positive even
    // without positive values, when it is 1, and it is kept until invalidateAutoMaxCache() is
    // called.
    if (autoMaxCache > 0.0)
        return autoMaxCache;
    double most = 0.0;
    for (const Series &s : seriesList)
        for (double v : s.values)
            if (std::isfinite(v))
                most = std::max(most, v);
    autoMaxCache = most > 0.0 ? most : 1.0;
    return autoMaxCache;
}

void RadarChartWidget::invalidateAutoMaxCache()
{
    autoMaxCache = -1.0;
}

// Hover.

QList<RadarChartWidget::HoverInfo> RadarChartWidget::hitTestAll(const QPointF &position) const
{
    bool found = false;
    const HoverInfo nearest = hitTest(position, &found);
    if (!found)
        return {};
    QList<HoverInfo> hits;
    for (const HoverInfo &h : hitCache) {
        const QPointF d = h.position - nearest.position;
        // The limit is a squared distance, 4 pixels, measured from the nearest point and not from
        // the cursor. Series that nearly coincide on one axis thus share a tooltip, in series
        // order.
        if (h.axisIndex == nearest.axisIndex && d.x() * d.x() + d.y() * d.y() <= 16.0)
            hits << h;
    }
    return hits;
}

RadarChartWidget::HoverInfo RadarChartWidget::hitTest(const QPointF &position, bool *found) const
{
    // A miss returns a default entry whose indices are 0, the same as a real first point, so only
    // found tells them apart.
    if (found)
        *found = false;
    if (!hitCacheValid || hitCache.isEmpty())
        return {};
    // Distances are compared squared. The test is strict, so a point exactly 16 pixels away is
    // missed, and of two equally near points the earlier series wins.
    double best = hitRadius * hitRadius;
    int nearest = -1;
    for (int i = 0; i < hitCache.size(); ++i) {
        const QPointF d = hitCache[i].position - position;
        const double dd = d.x() * d.x() + d.y() * d.y();
        if (dd < best) {
            best = dd;
            nearest = i;
        }
    }
    if (nearest < 0)
        return {};
    if (found)
        *found = true;
    return hitCache[nearest];
}

QString RadarChartWidget::tooltipText(const QList<HoverInfo> &hits) const
{
    if (hits.isEmpty())
        return QString();
    const int axis = hits.first().axisIndex;
    QString text = (axis >= 0 && axis < axisList.size() && !axisList[axis].label.isEmpty())
                       ? axisList[axis].label
                       : QStringLiteral("Axis %1").arg(axis + 1);
    for (const HoverInfo &h : hits) {
        const bool named = h.seriesIndex >= 0 && h.seriesIndex < seriesList.size() &&
                           !seriesList[h.seriesIndex].name.isEmpty();
        const QString name = named ? seriesList[h.seriesIndex].name
                                   : QStringLiteral("Series %1").arg(h.seriesIndex + 1);
        text += QStringLiteral("\n%1: %2").arg(name, QString::number(h.value, 'g', 6));
    }
    return text;
}

void RadarChartWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QString text = tooltipText(hitTestAll(event->position()));
    // Without hits the text is empty, and showing an empty text hides the tooltip.
    QToolTip::showText(QCursor::pos(), text, this);
    QWidget::mouseMoveEvent(event);
}

void RadarChartWidget::leaveEvent(QEvent *event)
{
    QToolTip::showText(QCursor::pos(), QString());
    QWidget::leaveEvent(event);
}

void RadarChartWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture no longer fits; the hits are renewed by the paint once it sees another plot
    // rectangle.
    changed();
}
