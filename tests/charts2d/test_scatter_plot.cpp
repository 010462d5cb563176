// Scatter chart: automatic and fixed ranges, setters, layout margins, hits and tool tips.

#include "charts2d/ScatterPlotWidget.h"
#include "tovu_test.h"

#include <QFontMetricsF>
#include <QToolTip>

#include <cmath>
#include <limits>

namespace {

using Point = ScatterPlotWidget::Point;
using Series = ScatterPlotWidget::Series;

// The logarithm of zero gives minus infinity and that of a negative number gives NaN, which is how
// such coordinates get into real data.
const double inf = std::numeric_limits<double>::infinity();
const double qnan = std::numeric_limits<double>::quiet_NaN();

// Points refer to a series by its index, so the order in which a test adds these decides which
// points belong to which series.
Series named(const QString &name, bool visible = true)
{
    Series s;
    s.name = name;
    s.visible = visible;
    return s;
}

// The fields stand in the order of the out parameters of both range functions, x before y and low
// before high.
struct Ranges {
    double x0, x1, y0, y1;
};

// Asks for the range derived from the points, whatever the range mode is.
Ranges autoRanges(const ScatterPlotWidget &w)
{
    Ranges r{};
    w.computeAutoRanges(r.x0, r.x1, r.y0, r.y1);
    return r;
}

// Asks for the range in use, which follows the range mode: derived from the points in Auto, the
// stored limits in Fixed.
Ranges effective(const ScatterPlotWidget &w)
{
    Ranges r{};
    w.effectiveRanges(r.x0, r.x1, r.y0, r.y1);
    return r;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a list of points. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Point>)

class test_scatter_plot : public QObject
{
    Q_OBJECT

private slots:
    void auto_ranges_data()
    {
        QTest::addColumn<QList<Point>>("points");
        QTest::addColumn<double>("padding");
        QTest::addColumn<QList<double>>("ranges");
        QTest::newRow("no points") << QList<Point>{} << 0.05 << QList<double>{0, 1, 0, 1};
        // Index 1 is the hidden series, and 7 and -1 match none. With all three points skipped the
        // result is the same 0 to 1 as for no points.
        QTest::newRow("only hidden or unknown series")
            << QList<Point>{{5, 5, 1}, {6, 6, 7}, {7, 7, -1}} << 0.05 << QList<double>{0, 1, 0, 1};
        // A single point has no span to take a fraction of, so the padding comes from the value: 3
        // * 0.05 = 0.15 on either side.
        QTest::newRow("one point pads its own size")
            << QList<Point>{{3, 3, 0}} << 0.05 << QList<double>{2.85, 3.15, 2.85, 3.15};
        QTest::newRow("0..7 unpadded") << QList<Point>{{0, 1, 0}, {7, 2, 0}} << 0.0
                                       << QList<double>{0, 7, 1, 2};
        // A logarithm of zero or of a negative value must not hide the real points.
        QTest::newRow("minus infinity left out")
            << QList<Point>{{-inf, 1, 0}, {0, 1, 0}, {7, 2, 0}} << 0.0 << QList<double>{0, 7, 1, 2};
        // NaN stands first on purpose. Had the search started from it, later comparisons with NaN
        // would all be false and it would stay as the limit.
        QTest::newRow("NaN first point left out")
            << QList<Point>{{1, qnan, 0}, {0, 1, 0}, {7, 2, 0}} << 0.0 << QList<double>{0, 7, 1, 2};
        // One bad coordinate drops the whole point: the finite 2 does not count for x, because its
        // y is infinite.
        QTest::newRow("only non-finite points") << QList<Point>{{qnan, 1, 0}, {2, inf, 0}} << 0.05
                                                << QList<double>{0, 1, 0, 1};
    }
    void auto_ranges()
    {
        QFETCH(QList<Point>, points);
        QFETCH(double, padding);
        QFETCH(QList<double>, ranges);
        ScatterPlotWidget w;
        // The order matters: "A" must get index 0 and the hidden series index 1, as the data rows
        // assume.
        w.addSeries(named("A"));
        w.addSeries(named("hidden", false));
        w.setRangePaddingFraction(padding);
        w.setPoints(points);
        const Ranges r = autoRanges(w);
        const QList<double> got{r.x0, r.x1, r.y0, r.y1};
        // An absolute tolerance, since several expected limits are 0, where a relative comparison
        // is of little use, and 3 - 0.15 is not exact in binary.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(got[i] - ranges[i]) < 1e-9, qPrintable(QString::number(got[i], 'g', 17)));
    }

    void fixed_ranges()
    {
        ScatterPlotWidget w;
        w.addSeries(named("A"));
        w.setPoints({{1, 1, 0}, {9, 9, 0}});

        // Stored in Auto mode, used once the mode is Fixed.
        w.setFixedXRange(5, 5);
        w.setFixedYRange(-2, 3);
        // The points reach from 1 to 9 and the automatic range starts at 0. Had the stored 5 to 5
        // been in use, this would be 4.
        QCOMPARE(effective(w).x0, 0.0);
        w.setRangeMode(ScatterPlotWidget::Fixed);
        // One call on the widget switches both axes; the axis holds the mode as a number, 1 for
        // Fixed and 0 for Auto.
        QCOMPARE(w.xAxis().rangeMode, 1);
        QCOMPARE(w.yAxis().rangeMode, 1);
        Ranges r = effective(w);
        // Equal ends would leave a range of zero width to divide by, so 5 to 5 is opened by 1 on
        // each side. The y range has a width already and stays.
        QCOMPARE(QList<double>({r.x0, r.x1, r.y0, r.y1}), QList<double>({4, 6, -2, 3}));

        // A reversed range is not reordered; its points fall on the left edge.
        w.setFixedXRange(10, 0);
        r = effective(w);
        QCOMPARE(r.x0, 10.0);
        const QRectF plot(100, 50, 400, 300);
        QCOMPARE(w.mapToPlot(plot, 3, 0).x(), 100.0);
        // 3 is the upper end of the y range and lands on the top edge, y = 50, since screen
        // coordinates grow downwards.
        QCOMPARE(w.mapToPlot(plot, 3, 3).y(), 50.0);

        w.setRangeMode(ScatterPlotWidget::Auto);
        QCOMPARE(w.xAxis().rangeMode, 0);
        QCOMPARE(w.yAxis().rangeMode, 0);
    }

    void setters_clamp()
    {
        ScatterPlotWidget w;
        // Each pair is the value given and the value kept; the limits are 0 and 0.5. NaN needs its
        // own row because it compares false with both limits, so an ordinary clamp could let it
        // through.
        const QList<QPair<double, double>> padding{{0.8, 0.5}, {-1, 0}, {qnan, 0}, {0.2, 0.2}};
        for (const auto &[in, out] : padding) {
            w.setRangePaddingFraction(in);
            QCOMPARE(w.rangePaddingFraction(), out);
        }
        // Title sizes are held between 6 and 48 points, and the font stays bold when its size
        // changes.
        w.setTitlePointSize(3);
        QCOMPARE(w.titleFont().pointSize(), 6);
        w.setTitlePointSize(100);
        QCOMPARE(w.titleFont().pointSize(), 48);
        QCOMPARE(w.titleFont().weight(), QFont::Bold);
        w.setLegendPointSize(12);
        QCOMPARE(w.legendFont().pointSize(), 12);
        // At least one interval must remain, or the step between grid lines would be a division by
        // zero.
        w.setXGridCount(0);
        QCOMPARE(w.xAxis().intervalCount, 1);
        w.setYGridCount(99);
        QCOMPARE(w.yAxis().intervalCount, 50);

        // Out-of-range series indices are ignored.
        w.setSeries(3, named("none"));
        w.setSeriesVisible(-1, false);
        QVERIFY(w.seriesList().isEmpty());
        QCOMPARE(w.addSeries(named("A")), 0);
        QCOMPARE(w.addSeries(named("B")), 1);
    }

    void clear_keeps_settings()
    {
        ScatterPlotWidget w;
        w.addSeries(named("A"));
        w.setPoints({{1, 2, 0}});
        w.setRangeMode(ScatterPlotWidget::Fixed);
        w.setFixedXRange(0, 10);
        // Clearing drops the data, series as well as points, but the range mode and the fixed
        // limits outlive it.
        w.clear();
        QVERIFY(w.seriesList().isEmpty() && w.points().isEmpty());
        QCOMPARE(w.rangeMode(), ScatterPlotWidget::Fixed);
        QCOMPARE(w.xAxis().maximum, 10.0);
    }

    void automatic_left_margin()
    {
        ScatterPlotWidget w;
        w.addSeries(named("A"));
        const QRectF area(0, 0, 800, 600);
        // Margins are measured from the content rectangle, so the distances below do not include
        // whatever lies outside it.
        const double base = w.calculateLayout(area).contentRect.x();

        // Short tick labels: the configured 80 holds.
        w.setPoints({{0, 1, 0}, {1, 2, 0}});
        QCOMPARE(w.calculateLayout(area).plotRect.x() - base, 80.0);

        // Wide labels push the plot right by their advance plus 16.
        w.setPoints({{0, -123456789.0, 0}, {1, 987654321.0, 0}});
        double lo, hi, x0, x1;
        // The y limits arrive in lo and hi, as the third and fourth arguments.
        w.effectiveRanges(x0, x1, lo, hi);
        const QFontMetricsF fm(w.tickLabelFont());
        // The expected width is measured with the widget's own font and number format, so the
        // check holds whatever font the machine provides.
        const double widest = std::max(fm.horizontalAdvance(w.yAxis().formatValue(lo)),
                                       fm.horizontalAdvance(w.yAxis().formatValue(hi)));
        // Makes sure the labels really need more than the configured 80; otherwise the next
        // comparison could not show the margin growing.
        QVERIFY(widest + 16 > 80);
        QCOMPARE(w.calculateLayout(area).plotRect.x() - base, widest + 16);

        w.setAutomaticMargins(false);
        QCOMPARE(w.calculateLayout(area).plotRect.x() - base, 80.0);
    }

    void y_title_clears_the_tick_labels()
    {
        // Ticks 2.5, 6, 9.5, 13, 16.5, 20: the inner ones are wider than the ends.
        ScatterPlotWidget w;
        w.setRangeMode(ScatterPlotWidget::Fixed);
        // Five intervals over 17.5 give steps of 3.5, and the fourth step is 2.5 + 14 = 16.5.
        // Measuring only the labels at the ends, "2.5" and "20", would reserve too little room.
        w.setFixedYRange(2.5, 20);
        w.setYAxisLabel("Concentration");
        const PlotLayoutResult layout = w.calculateLayout(QRectF(0, 0, 800, 600));
        const double h = QFontMetricsF(w.axisLabelFont()).height();
        const double widest = QFontMetricsF(w.tickLabelFont()).horizontalAdvance("16.5");
        // The title takes up its font height across the margin, half on each side of the anchor.
        // Its right side must end before the widest label begins, and its left side must stay
        // inside the area.
        QVERIFY(layout.yAxisLabelAnchor.x() + h / 2 <= layout.plotRect.x() - 6 - widest);
        QVERIFY(layout.yAxisLabelAnchor.x() - h / 2 >= 0);
    }

    void hits_and_tooltips()
    {
        ScatterPlotWidget w;
        w.resize(800, 600);
        // Left without a name so that the tool tip has to fall back on "Series 1", which counts
        // from 1 although the index is 0.
        w.addSeries(named(QString()));
        w.addSeries(named("B"));
        w.addSeries(named("hidden", false));
        w.setRangeMode(ScatterPlotWidget::Fixed);
        w.setFixedXRange(0, 100);
        w.setFixedYRange(0, 100);
        const QRectF plot = w.calculateLayout(QRectF(0, 0, 800, 600)).plotRect;
        // With a fixed range of 0 to 100 this is the number of pixels per data unit; its inverse d
        // turns pixel distances into data offsets.
        const double perUnit = plot.width() / 100.0;

        // Three points within 4 pixels of the first, one 5 pixels off, one hidden, one log(0).
        const double d = 1.0 / perUnit;
        w.setPoints({{50, 50, 0},
                     {50 + 2 * d, 50, 1},
                     {50, 50, 2},
                     {50 + 5 * d, 50, 0},
                     {50 - 3 * d, 50, 1},
                     {-inf, 50, 0},
                     {3.14159265, 80, 1}});
        // Must follow setPoints, which makes an earlier cache invalid, and needs the same plot
        // rectangle that mapToPlot is given.
        w.buildHitCache(plot);
        const QPointF at = w.mapToPlot(plot, 50, 50);

        const QList<ScatterPlotWidget::HitPoint> hits = w.hitTestAll(at);
        QList<int> indices;
        for (const auto &h : hits)
            indices << h.pointIndex;
        // Index 2 is at the very spot but belongs to the hidden series. Index 3 is 5 pixels away,
        // well inside the hover radius of 20, so points listed together obey a second, narrower
        // limit.
        QCOMPARE(indices, QList<int>({0, 1, 4}));
        QCOMPARE(w.tooltipText(hits),
                 QString("Series 1: x = 50, y = 50\nB: x = %1, y = 50\nB: x = %2, y = 50")
                     .arg(QString::number(50 + 2 * d, 'g', 6), QString::number(50 - 3 * d, 'g', 6)));

        // The hover radius is strict.
        const QPointF far = w.mapToPlot(plot, 3.14159265, 80);
        QVERIFY(w.hitTestAll(far + QPointF(0, 20)).isEmpty());
        // At 19.9 pixels the point is found, at exactly 20 it is not. Its x is shown with six
        // significant digits.
        QCOMPARE(w.tooltipText(w.hitTestAll(far + QPointF(0, 19.9))), QString("B: x = 3.14159, y = 80"));

        // Nothing is offered at the left edge where -inf would have been pinned.
        QVERIFY(w.hitTestAll(QPointF(plot.left(), at.y())).isEmpty());

        // A stale cache answers nothing.
        w.setPoints({});
        QVERIFY(!w.hitCacheIsValid());
        QVERIFY(w.hitTestAll(at).isEmpty());
        QCOMPARE(w.tooltipText({{at, 9, 0}}), QString()); // indices are checked
    }

    void hover_shows_the_tooltip()
    {
        ScatterPlotWidget w;
        w.resize(600, 400);
        w.addSeries(named("S"));
        w.setPoints({{2, 3, 0}, {4, 5, 0}});
        w.show();
        // Mouse moves sent before the window is on screen may be lost. No buildHitCache call is
        // made in this test, so the hover has to work with what the widget sets up itself.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPointF at = w.mapToPlot(w.calculateLayout(QRectF(0, 0, 600, 400)).plotRect, 2, 3);
        QTest::mouseMove(&w, at.toPoint());
        // The move is handled through the event loop, so the text is polled for instead of being
        // compared at once.
        QTRY_COMPARE(QToolTip::text(), QString("S: x = 2, y = 3"));
        QTest::mouseMove(&w, QPoint(5, 5));
        // Either condition will do, because Qt takes a tool tip down with a delay and its text can
        // outlast the window.
        QTRY_VERIFY(QToolTip::text().isEmpty() || !QToolTip::isVisible());
    }
};

TOVU_TEST_MAIN(test_scatter_plot)
#include "test_scatter_plot.moc"
