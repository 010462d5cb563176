/*
 * Converts values to positions along an axis and back, writes tick texts and rounds a span out to
 * simple tick steps. Both conversions first ask hasValidFixedRange(), so their logarithms and
 * divisions never meet a zero span or a non-positive log minimum. niceLinearRange() is static and
 * changes no axis; a caller has to apply its result.
 */
#include "PlotAxis.h"

#include <algorithm>
#include <cmath>

bool PlotAxis::hasValidFixedRange() const
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum >= maximum)
        return false;
    return !(scale == Log10 && minimum <= 0.0);
}

double PlotAxis::normalized(double value) const
{
    if (!hasValidFixedRange() || !std::isfinite(value))
        return 0.0;
    double d = 0.0;
    if (scale == Log10) {
        if (value <= 0.0)
            return 0.0;
        // On a log axis from 1 to 1000, the value 10 gives 1/3, or 2/3 when inverted.
        d = (std::log10(value) - std::log10(minimum)) / (std::log10(maximum) - std::log10(minimum));
    } else {
        d = (value - minimum) / (maximum - minimum);
    }
    return inverted ? 1.0 - d : d;
}

double PlotAxis::valueFromNormalized(double t) const
{
    if (!hasValidFixedRange() || !std::isfinite(t))
        return minimum;
    // normalized() inverts last, so the way back must undo that first.
    if (inverted)
        t = 1.0 - t;
    if (scale == Log10) {
        const double lo = std::log10(minimum);
        return std::pow(10.0, lo + t * (std::log10(maximum) - lo));
    }
    return minimum + t * (maximum - minimum);
}

QString PlotAxis::formatValue(double value) const
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0.0)
        return QStringLiteral("0");
    const int d = decimals < 2 ? 1 : std::min(decimals, 15);
    const double a = std::abs(value);
    // The 'e' format counts digits after the point, hence d - 1: with 6 decimals, 100000 becomes
    // 1.00000e+05.
    if (a < 0.001 || a >= 100000.0)
        return QString::number(value, 'e', std::clamp(d - 1, 2, 6));
    return QString::number(value, 'g', d);
}

PlotNiceRange PlotAxis::niceLinearRange(double a, double b, int intervalCount)
{
    const int n = intervalCount < 2 ? 1 : std::min(intervalCount, 50);
    PlotNiceRange r;
    if (!std::isfinite(a) || !std::isfinite(b)) {
        r.min = 0.0;
        r.max = 1.0;
        r.step = 1.0 / n;
        r.count = n;
        return r;
    }
    double hi = std::max(a, b);
    double lo = std::min(a, b);
    // Equal ends are spread by 5 % of their size, at least 0.05: 20 gives 19 to 21, and 0 gives
    // -0.05 to 0.05.
    if (hi == lo) {
        const double g = std::max(std::abs(lo), 1.0);
        lo -= 0.05 * g;
        hi += 0.05 * g;
    }

    // Step: the simple multiple of a power of ten nearest to the raw step; ties go down.
    const double raw = (hi - lo) / n;
    // The NaN arguments lead to the 0 to 1 fallback above.
    if (!std::isfinite(raw))
        return niceLinearRange(NAN, NAN, n); // a span beyond the double range
    // For 0 to 97 in 5 intervals, raw is 19.4, magnitude 10 and f 1.94; the nearest candidate is
    // 2, so the step is 20 and the range 0 to 100.
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-300))));
    const double f = raw / magnitude;
    static constexpr double candidates[] = {1.0, 2.0, 2.5, 5.0, 10.0};
    double best = candidates[0];
    for (double c : candidates)
        if (std::abs(f - c) < std::abs(f - best))
            best = c;
    const double step = best * magnitude;

    r.step = step;
    r.min = std::floor(lo / step) * step;
    const double up = std::ceil(hi / step) * step;
    r.max = up > r.min ? up : r.min + step;

    // Rounding leaves ends like 1e-17 where the range crosses zero.
    const double snap = std::abs(step) * 1e-12;
    if (std::abs(r.min) < snap)
        r.min = 0.0;
    if (std::abs(r.max) < snap)
        r.max = 0.0;
    const long long count = std::llround((r.max - r.min) / step);
    r.count = count < 2 ? 1 : int(std::min<long long>(count, 1 << 30));
    return r;
}
