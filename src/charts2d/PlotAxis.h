#pragma once
// One chart axis: title, scale, range, tick count and tick-label format, with the value to
// 0..1 position mapping and the "nice" range rounding the charts and surfaces share.

#include <QChar>
#include <QString>

// A range widened to whole multiples of a simple step.
struct PlotNiceRange {
    double min = 0.0;  // lower end, a multiple of step (or exactly 0)
    double max = 1.0;  // upper end, a multiple of step (or exactly 0)
    double step = 1.0; // 1, 2, 2.5, 5 or 10 times a power of ten
    int count = 1;     // steps from min to max, at least 1
};

struct PlotAxis {
    enum Scale { Linear = 0, Log10 = 1 };

    qint32 kind = 0;            // which axis of its chart; read by no axis operation
    qint32 scale = Linear;      // anything but Log10 behaves as linear
    qint32 rangeMode = 0;       // 1: minimum and maximum are used unchanged
    QString label;              // axis title
    double minimum = 0.0;
    double maximum = 1.0;
    qint32 intervalCount = 5;   // tick intervals asked for; below 2 means 1
    qint32 reservedCount = 0;   // carried only
    bool inverted = false;      // runs from maximum at its start to minimum at its end
    bool reservedFlag1 = true;  // carried only
    bool reservedFlag2 = true;  // carried only
    qint32 decimals = 6;        // significant digits of tick texts, used within 1..15
    QChar numberFormat = QLatin1Char('g'); // carried only

    // Whether minimum and maximum form a usable range for this scale.
    bool hasValidFixedRange() const;
    // Position of value along the axis: 0 at its start, 1 at its end, unclamped; 0 when unusable.
    double normalized(double value) const;
    // Inverse of normalized(); minimum when the range or t is unusable.
    double valueFromNormalized(double t) const;
    // Tick text: empty for a non-finite value, "0" for zero.
    QString formatValue(double value) const;

    // Widens a..b (either order) to ends on whole multiples of a simple step, for about
    // intervalCount ticks (capped at 50).
    static PlotNiceRange niceLinearRange(double a, double b, int intervalCount);
};
