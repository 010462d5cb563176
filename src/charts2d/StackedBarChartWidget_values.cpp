// Group totals, the Y range, value texts and colours of the bar chart. Items that are hidden
// or whose value is not finite count nowhere.

#include "StackedBarChartWidget.h"

#include <algorithm>
#include <cmath>

namespace {

// The count goes into niceLinearRange, and the painting code divides the resulting range by the
// same number. A change here has to be made there too.
int intervals(int count)
{
    return count < 2 ? 1 : count;
}

} // namespace

// Group arithmetic.

QList<int> StackedBarChartWidget::visibleGroupIndices() const
{
    // The indices are ascending, and the place in this list is the group's place on the X axis.
    // With group 1 of three hidden the list is 0, 2, and group 2 moves up to position 1.
    QList<int> out;
    for (int g = 0; g < groupData.size(); ++g)
        if (groupData[g].visible)
            out << g;
    return out;
}

// This counts visible items whether or not their value is finite, because groupedBars keeps a
// place for a value it can't draw. Counting finite values alone would make the places too wide for
// the cluster.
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

// The sum keeps its sign, so it is zero or negative, and callers take its absolute value where
// they need a size.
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

// Values 3, -2 and 4 give 7 + 2 = 9 here, and 7 - 2 = 5 as the net total.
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

// Starting from zero keeps the result at or below zero even if every item is positive. The value
// is not divided in Percent mode, where effectiveMin and effectiveMax return before they would ask
// for it.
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
    // This test comes first so that the division below never has a zero total.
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
    // A range set on the axis is returned as it stands, without padding or rounding.
    if (yAxisModel.rangeMode == 1)
        return yAxisModel.minimum;
    // Shares of the absolute total can't leave -1 to 1, so the range is fixed, and the lower half
    // appears only when a visible group has a negative item.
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
    // Without negative values the axis starts at exactly zero, with no padding below the bars.
    if (lo >= 0.0)
        return 0.0;
    double span = hi - lo;
    if (!(span > 0.0))
        span = std::max(std::abs(lo), 1.0);
    // Below zero, effectiveMax passes the same arguments, so both ends belong to one rounded
    // range. Totals of 100 and -20 have a span of 120, and a padding of 0.05 asks for -26 to 106.
    // A change to one method must be made in the other.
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
    // If all totals are zero the span would be zero too. A span of 1 lets a positive padding still
    // put the top above the bottom.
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
    // An empty range would divide by zero, and a value that isn't finite has no place, so both map
    // to the lower end.
    if (lo >= hi || !std::isfinite(v))
        return 0.0;
    // Clamping keeps everything drawn inside the plot. In a range of -50 to 150, zero becomes 0.25
    // and 200 becomes 1.
    return std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
}

double StackedBarChartWidget::valueToY(const QRectF &plot, double v) const
{
    const double n = normalizedValue(v);
    // Screen y grows downward, so the usual direction subtracts from the bottom. With the top at
    // 10, a height of 200 and n = 0.25 this gives 160, or 60 with the axis turned over.
    return invertYAxis ? plot.top() + n * plot.height() : plot.top() + plot.height() - n * plot.height();
}

QString StackedBarChartWidget::formatValue(double v) const
{
    if (!std::isfinite(v))
        return QString();
    // This catches negative zero as well, and keeps zero out of the exponent form below.
    if (v == 0.0)
        return QStringLiteral("0");
    const double a = std::abs(v);
    // Very small and very large values use an exponent: 0.0005 becomes 5.000e-04 and 123456
    // becomes 1.235e+05. Between them five significant digits are kept, so 1234.567 becomes
    // 1234.6.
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
    // The remainder of a negative number is negative in C++, so adding n before the second
    // remainder keeps the index valid: 9 gives 1 and -1 gives 7.
    return palette[((item % n) + n) % n];
}

QColor StackedBarChartWidget::stackColor(int group, int item) const
{
    if (validItem(group, item)) {
        if (legendMode == SharedItems) {
            // With shared items the first group that has a valid colour at this index decides for
            // all groups, even if that group is hidden. The bars at one index therefore match
            // across groups.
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
