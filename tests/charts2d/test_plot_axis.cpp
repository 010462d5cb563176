// Axis model: nice range rounding, tick texts and the value to position mapping.

#include "charts2d/PlotAxis.h"
#include "tovu_test.h"

#include <cmath>
#include <limits>

namespace {
// Non-finite inputs for the rows below, which must end in a fallback or an empty text.
const double inf = std::numeric_limits<double>::infinity();
const double qnan = std::numeric_limits<double>::quiet_NaN();
}

// niceLinearRange is called without an axis object, while formatValue and normalized depend on the
// fields set on one. The data rows state the rules as numbers, so a changed rounding rule shows up
// as the row named after it.
class test_plot_axis : public QObject
{
    Q_OBJECT

private slots:
    void nice_range_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("count");
        // 7 / 5 = 1.4 rounds to the step 1, so the result has 7 intervals although 5 were asked
        // for. The requested number is a wish, not a promise.
        QTest::newRow("0..7 in 5") << 0.0 << 7.0 << 5 << 0.0 << 7.0 << 1.0 << 7;
        QTest::newRow("ends reversed") << 10.0 << 2.0 << 4 << 2.0 << 10.0 << 2.0 << 4;
        // 51.1 / 5 = 10.22 gives the step 10, and both ends then move outwards to multiples of it:
        // -3.2 to -10 and 47.9 to 50.
        QTest::newRow("across zero") << -3.2 << 47.9 << 5 << -10.0 << 50.0 << 10.0 << 6;
        QTest::newRow("empty span at 0") << 0.0 << 0.0 << 5 << -0.06 << 0.06 << 0.02 << 6;
        // In this and the next three rows the raw step lies exactly halfway between two nice steps
        // and the smaller one wins. For 22.5 / 10 = 2.25 that is 2, so the end moves up to 24 and
        // makes 12 intervals.
        QTest::newRow("tie 1.5 goes to 1") << 0.0 << 15.0 << 10 << 0.0 << 15.0 << 1.0 << 15;
        QTest::newRow("tie 2.25 goes to 2") << 0.0 << 22.5 << 10 << 0.0 << 24.0 << 2.0 << 12;
        QTest::newRow("tie 3.75 goes to 2.5") << 0.0 << 37.5 << 10 << 0.0 << 37.5 << 2.5 << 15;
        QTest::newRow("tie 7.5 goes to 5") << 0.0 << 75.0 << 10 << 0.0 << 75.0 << 5.0 << 15;
        // Equal ends are widened by 5% of the value to each side, 4.75 to 5.25. That span over 50
        // intervals gives 0.01, although 100 were requested.
        QTest::newRow("intervals capped at 50") << 5.0 << 5.0 << 100 << 4.75 << 5.25 << 0.01 << 50;
        // One interval makes the raw step 7, which is nearer to 5 than to 10; the end then moves
        // to 10.
        QTest::newRow("no intervals mean one") << 0.0 << 7.0 << 0 << 0.0 << 10.0 << 5.0 << 2;
        // Unusable ends fall back to the range 0 to 1, split into the requested number of
        // intervals: 1 / 4 = 0.25.
        QTest::newRow("infinite end") << -inf << 3.0 << 4 << 0.0 << 1.0 << 0.25 << 4;
        QTest::newRow("NaN end") << 1.0 << qnan << 4 << 0.0 << 1.0 << 0.25 << 4;
        // Both ends are finite, but their difference of 3.4e308 overflows a double.
        QTest::newRow("span beyond doubles") << -1.7e308 << 1.7e308 << 5 << 0.0 << 1.0 << 0.2 << 5;
        QTest::newRow("tiny span near 1") << 1.0 << 1.0 + 1e-9 << 5 << 1.0 << 1.0 + 1e-9 << 2e-10 << 5;
    }
    void nice_range()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, n);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(int, count);
        const PlotNiceRange r = PlotAxis::niceLinearRange(a, b, n);
        // The ends may be off by 1e-9, growing with steps above 1. The step is held a thousand
        // times tighter, since a margin of 1e-9 would accept nearly anything for the row whose
        // step is 2e-10.
        const double tol = 1e-9 * std::max(1.0, std::abs(step));
        QVERIFY2(std::abs(r.step - step) < tol * 1e-3 + 1e-18, qPrintable(QString::number(r.step, 'g', 17)));
        QVERIFY2(std::abs(r.min - min) < tol, qPrintable(QString::number(r.min, 'g', 17)));
        QVERIFY2(std::abs(r.max - max) < tol, qPrintable(QString::number(r.max, 'g', 17)));
        QCOMPARE(r.count, count);
        // The ends must be a whole number of steps apart, as in 24 / 2 = 12.
        QCOMPARE(std::llround((r.max - r.min) / r.step), (long long)r.count);
    }

    void ends_snap_to_zero()
    {
        // An end that rounds to zero from below is plain 0, not -0 (which prints as "-0").
        const PlotNiceRange r = PlotAxis::niceLinearRange(-1.0, -1e-17, 5);
        QCOMPARE(r.max, 0.0);
        // -0.0 compares equal to 0.0, so the sign bit needs its own check.
        QVERIFY(!std::signbit(r.max));
        const PlotNiceRange z = PlotAxis::niceLinearRange(-0.0, 1.0, 5);
        QVERIFY(!std::signbit(z.min));
    }

    void format_value_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("NaN") << qnan << 6 << QString();
        QTest::newRow("infinity") << -inf << 6 << QString();
        QTest::newRow("minus zero") << -0.0 << 6 << "0";
        // Six digits mean five after the point in the e form, as one stands before it.
        QTest::newRow("small uses e") << 0.0005 << 6 << "5.00000e-04";
        QTest::newRow("large uses e") << 123456.0 << 6 << "1.23456e+05";
        QTest::newRow("g with 6 digits") << 1234.5678 << 6 << "1234.57";
        QTest::newRow("decimals above 15") << 1.0 / 3.0 << 20 << "0.333333333333333";
        // 0 is raised to 1 significant digit, and 1234.5678 with a single digit turns into the
        // exponent form.
        QTest::newRow("decimals 0 use 1") << 1234.5678 << 0 << "1e+03";
        QTest::newRow("e digits at least 2") << 0.0005 << 1 << "5.00e-04";
        QTest::newRow("boundary 0.001 is plain") << 0.001 << 6 << "0.001";
    }
    void format_value()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        PlotAxis axis;
        axis.decimals = decimals;
        QTEST(axis.formatValue(value), "text");
    }

    void normalized_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("usable");
        QTest::newRow("linear") << 0 << 0.0 << 10.0 << false << 2.5 << 0.25 << true;
        QTest::newRow("inverted") << 0 << 0.0 << 10.0 << true << 2.5 << 0.75 << true;
        QTest::newRow("outside not clamped") << 0 << 0.0 << 10.0 << false << 20.0 << 2.0 << true;
        // log10(10) / log10(1000) = 1/3. The next row has no logarithm for its value and lands at
        // position 0, yet the range itself stays usable.
        QTest::newRow("log decade") << 1 << 1.0 << 1000.0 << false << 10.0 << 1.0 / 3.0 << true;
        QTest::newRow("log of a negative value") << 1 << 1.0 << 1000.0 << false << -5.0 << 0.0 << true;
        QTest::newRow("log from 0 is unusable") << 1 << 0.0 << 100.0 << false << 10.0 << 0.0 << false;
        QTest::newRow("reversed range") << 0 << 10.0 << 0.0 << false << 5.0 << 0.0 << false;
        QTest::newRow("NaN value") << 0 << 0.0 << 10.0 << false << qnan << 0.0 << true;
        QTest::newRow("infinite end") << 0 << 0.0 << inf << false << 5.0 << 0.0 << false;
        QTest::newRow("unknown scale is linear") << 7 << 0.0 << 10.0 << false << 5.0 << 0.5 << true;
    }
    void normalized()
    {
        QFETCH(int, scale);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(bool, inverted);
        QFETCH(double, value);
        QFETCH(double, position);
        QFETCH(bool, usable);
        PlotAxis axis;
        axis.scale = scale;
        axis.minimum = minimum;
        axis.maximum = maximum;
        axis.inverted = inverted;
        QCOMPARE(axis.hasValidFixedRange(), usable);
        QVERIFY(std::abs(axis.normalized(value) - position) < 1e-12);
        // The way back is checked only where the position still holds the value. NaN and a
        // non-positive value on a log scale both become 0, from which they cannot be recovered.
        // With an unusable range the inverse has to answer the minimum for whatever position it
        // gets.
        if (usable && std::isfinite(value) && (scale != 1 || value > 0))
            QVERIFY(std::abs(axis.valueFromNormalized(axis.normalized(value)) - value) < 1e-9);
        else if (!usable)
            QCOMPARE(axis.valueFromNormalized(0.5), minimum);
    }
};

TOVU_TEST_CORE_MAIN(test_plot_axis)
#include "test_plot_axis.moc"
