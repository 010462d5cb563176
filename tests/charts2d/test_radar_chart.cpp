// Radar chart: scale modes, extents, freezing, the hit cache and its tool tips; the kept
// picture against the chart drawn afresh, and the minor rings.

#include "charts2d/RadarChartWidget.h"
#include "panel_test_support.h"
#include "tovu_test.h"

#include <QImage>
#include <QPainter>
#include <QToolTip>

#include <functional>

#include <cmath>
#include <limits>

using panel_test::radarPoint;

namespace {

using Radar = RadarChartWidget;

// Infinities and NaN stand for values with no usable number, such as the logarithm of zero or of a
// negative value.
const double inf = std::numeric_limits<double>::infinity();
const double qnan = std::numeric_limits<double>::quiet_NaN();

// The axis record runs from -1 to 11, a range the series values do not produce, so a test can tell
// when an extent came from the record and not from the data.
QList<Radar::Axis> axes(int n)
{
    QList<Radar::Axis> out;
    for (int i = 0; i < n; ++i)
        out << Radar::Axis{QStringLiteral("A%1").arg(i), -1.0, 11.0, true};
    return out;
}

Radar::Series series(const QString &name, const QList<double> &values)
{
    Radar::Series s;
    s.name = name;
    s.values = values;
    return s;
}

// What the chart paints into an image; drawn afresh, the kept picture is not used.
QImage rendered(Radar &r, bool afresh = false, int ratio = 1)
{
    // The image is sized in device pixels and then given the ratio, so the chart keeps its logical
    // size and is drawn with more pixels.
    QImage image(r.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents; without the fill, pixels the chart leaves alone could
    // differ between two renderings.
    image.fill(Qt::black);
    // The export path draws every time; on a white chart it gives the on-screen pixels.
    r.setProperty("plotRasterExport", afresh);
    {
        // The inner block ends the painter before the property is reset and the image returned.
        QPainter painter(&image);
        r.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Back to normal painting, so that the next call can use the kept picture again.
    r.setProperty("plotRasterExport", false);
    return image;
}

// Fills twelve axes and four series from a fixed formula with values between 0 and 10. The same
// style gives the same chart on each call, which the pixel comparisons need.
void fillChart(Radar &r, int style)
{
    r.resize(640, 480);
    r.setTitle("Major ions");
    r.setAxes(axes(12));
    for (int k = 0; k < 4; ++k) {
        QList<double> v;
        for (int i = 0; i < 12; ++i)
            v << std::fabs(std::sin(0.7 * i + k)) * 10;
        Radar::Series s = series(QStringLiteral("W%1").arg(k), v);
        s.color = QColor::fromHsv(60 * k, 200, 200);
        // The fills are translucent, so the order in which the series are painted affects the
        // pixels.
        s.fillColor = QColor::fromHsv(60 * k, 200, 200, 60);
        r.addSeries(s);
    }
    r.setChartStyle(style);
}

// The tolerance is absolute, which suits positions from 0 to 1 and also works when the expected
// value is 0. A NaN makes the comparison false, so it cannot pass as a match.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-12;
}

} // namespace

// Needed so that addColumn and QFETCH can carry a list of doubles.
Q_DECLARE_METATYPE(QList<double>)

class test_radar_chart : public QObject
{
    Q_OBJECT

private slots:
    void scale_modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("fixedMax");
        QTest::addColumn<QList<double>>("first");  // values of the first series on axes 0 and 1
        QTest::addColumn<QList<double>>("second");
        QTest::addColumn<double>("value");       // looked up on axis 0
        QTest::addColumn<double>("position");
        // AutoMax adds 5 % of the span below the smallest value and nothing above. Axis 0 holds 2
        // and 8, so the range is 1.7 to 8 and the value 2 sits at 0.3 / 6.3.
        QTest::newRow("AutoMax pads the lower end") << 0 << 1.0 << QList<double>{2, 0} << QList<double>{8, 1} << 2.0 << 0.3 / 6.3;
        // FixedMax does not pad: from the data minimum 2 to the fixed 10, the value 8 sits at 6 /
        // 8 = 0.75.
        QTest::newRow("FixedMax above the data") << 1 << 10.0 << QList<double>{2, 0} << QList<double>{8, 1} << 8.0 << 0.75;
        QTest::newRow("FixedMax low value at centre") << 1 << 10.0 << QList<double>{2, 0} << QList<double>{8, 1} << 2.0 << 0.0;
        // A fixed maximum below the data does not cut it off. The range still reaches 8, so 5 sits
        // at (5 - 2) / (8 - 2) = 0.5.
        QTest::newRow("FixedMax inside the data") << 1 << 5.0 << QList<double>{2, 0} << QList<double>{8, 1} << 5.0 << 0.5;
        // Unscaled takes the values of all axes together: 0 to 100, padded to -5, so 1 sits at 6 /
        // 105.
        QTest::newRow("Unscaled shares one range") << 2 << 1.0 << QList<double>{100, 0} << QList<double>{0, 1} << 1.0 << 6.0 / 105.0;
        // Equal values leave a span of zero, and the position must be the centre instead of a
        // division by zero.
        QTest::newRow("Unscaled equal values") << 2 << 1.0 << QList<double>{3, 3} << QList<double>{3, 3} << 3.0 << 0.0;
        QTest::newRow("clamped above") << 0 << 1.0 << QList<double>{2, 0} << QList<double>{8, 1} << 80.0 << 1.0;
        // A log10 of zero or of a negative value takes no part in a range.
        QTest::newRow("AutoMax ignores -inf") << 0 << 1.0 << QList<double>{2, 0} << QList<double>{8, -inf} << 2.0 << 0.3 / 6.3;
        QTest::newRow("Unscaled ignores NaN") << 2 << 1.0 << QList<double>{100, qnan} << QList<double>{0, 1} << 1.0 << 6.0 / 105.0;
        // Only two axes exist, so the third value must not stretch the shared range to 1e9.
        QTest::newRow("Unscaled ignores surplus values") << 2 << 1.0 << QList<double>{100, 0, 1e9} << QList<double>{0, 1} << 1.0 << 6.0 / 105.0;
        QTest::newRow("NaN value at the centre") << 0 << 1.0 << QList<double>{2, 0} << QList<double>{8, 1} << qnan << 0.0;
    }
    void scale_modes()
    {
        QFETCH(int, mode);
        QFETCH(double, fixedMax);
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        QFETCH(double, value);
        QFETCH(double, position);
        Radar r;
        r.setAxes(axes(2));
        r.addSeries(series("a", first));
        r.addSeries(series("b", second));
        // A hidden series must not affect the scale; its -500 and 500 would change the range in
        // each mode.
        Radar::Series hidden = series("hidden", {-500, 500});
        hidden.visible = false;
        r.addSeries(hidden);
        // Mode and fixed maximum are set after the series, so the ranges have to follow changes
        // made later.
        r.setScaleMode(Radar::ScaleMode(mode));
        r.setFixedMax(fixedMax);
        QVERIFY2(near(r.normalizedValue(0, value), position), qPrintable(QString::number(r.normalizedValue(0, value))));
    }

    void automax_puts_each_axis_minimum_at_one_21st()
    {
        Radar r;
        r.setAxes(axes(3));
        r.addSeries(series("a", {1, 200, -7}));
        r.addSeries(series("b", {4, 900, 5}));
        for (int i = 0; i < 3; ++i) {
            const double lo = std::min(r.series()[0].values[i], r.series()[1].values[i]);
            // The padding is 0.05 of the span s, so the minimum sits at 0.05 s / 1.05 s = 1 / 21,
            // whatever the numbers are. On axis 1 the values 200 and 900 give 35 / 735.
            QVERIFY(near(r.normalizedValue(i, lo), 1.0 / 21.0));
        }
        QCOMPARE(r.normalizedValue(3, 1.0), 0.0); // no such axis
        QCOMPARE(r.normalizedValue(-1, 1.0), 0.0);
    }

    void nothing_visible_maps_to_the_centre()
    {
        Radar r;
        r.setAxes(axes(2));
        r.addSeries(series("a", {1, 2}));
        r.addSeries(series("b", {3, 4}));
        r.setSeriesVisible(0, false);
        r.setSeriesVisible(1, false);
        // The modes are numbered 0 AutoMax, 1 FixedMax and 2 Unscaled; with no visible data each
        // must return the centre.
        for (int mode = 0; mode < 3; ++mode) {
            r.setScaleMode(Radar::ScaleMode(mode));
            QCOMPARE(r.normalizedValue(0, 2.0), 0.0);
        }
        // Extents fall back to the axis record.
        r.setScaleMode(Radar::AutoMax);
        QCOMPARE(r.effectiveMinForAxis(1), -1.0);
        QCOMPARE(r.effectiveMaxForAxis(1), 11.0);
        // For an index with no axis the extents are 0 to 1, so callers get a usable range instead
        // of an error.
        QCOMPARE(r.effectiveMinForAxis(5), 0.0);
        QCOMPARE(r.effectiveMaxForAxis(5), 1.0);
    }

    void extents()
    {
        Radar r;
        r.setAxes(axes(2));
        r.addSeries(series("a", {2, -3}));
        r.addSeries(series("b", {8, inf}));
        // Extents are the raw data ends, without the padding that normalizedValue() adds: 2 here,
        // not 1.7.
        QCOMPARE(r.effectiveMinForAxis(0), 2.0);
        QCOMPARE(r.effectiveMaxForAxis(0), 8.0);
        // The infinity of series b is skipped, which leaves -3 as the only value on this axis.
        QCOMPARE(r.effectiveMaxForAxis(1), -3.0);
        r.setScaleMode(Radar::Unscaled);
        // Unscaled reports the shared range for each axis, so the -3 of axis 1 becomes the minimum
        // of axis 0.
        QCOMPARE(r.effectiveMinForAxis(0), -3.0);
        QCOMPARE(r.effectiveMaxForAxis(0), 8.0);
        r.setScaleMode(Radar::FixedMax);
        r.setFixedMax(20);
        QCOMPARE(r.effectiveMaxForAxis(1), 20.0);
    }

    void freeze_pins_the_scale()
    {
        Radar r;
        r.setAxes(axes(2));
        r.addSeries(series("a", {2, 0}));
        r.addSeries(series("b", {8, 1}));
        // Stores the ranges as they are now. Later series are still drawn, but against these ends.
        r.freezeCurrentScale();
        QVERIFY(r.isFrozen());
        r.addSeries(series("big", {100, 50}));
        QCOMPARE(r.normalizedValue(0, 100), 1.0);             // clipped at the outer ring
        QVERIFY(near(r.normalizedValue(0, 2), 0.3 / 6.3));     // the old ends hold

        // Frozen per-axis ranges are padded even in FixedMax.
        r.setScaleMode(Radar::FixedMax);
        r.setFixedMax(1000);
        // A live FixedMax range would start at 2 itself and put the value at 0; the frozen range
        // still begins at 1.7.
        QVERIFY(near(r.normalizedValue(0, 2), 0.3 / 6.3));

        // Axes added after freezing follow the live rules.
        r.setAxes(axes(3));
        r.setScaleMode(Radar::AutoMax);
        // No series has a value for the new third axis, so its live range is empty and the
        // position is the centre.
        QCOMPARE(r.normalizedValue(2, 5.0), 0.0);

        r.unfreezeScale();
        QVERIFY(!r.isFrozen());
        QVERIFY(near(r.normalizedValue(0, 100), 1.0));
        // Live again, axis 0 runs from 2 to 100. The padding is 4.9, so the lower end is -2.9 and
        // 8 sits at 10.9 / 102.9.
        QVERIFY(near(r.normalizedValue(0, 8), 10.9 / 102.9));
    }

    void freeze_unscaled_keeps_one_shared_range()
    {
        Radar r;
        r.setAxes(axes(2));
        r.addSeries(series("a", {100, 0}));
        r.addSeries(series("b", {0, 1}));
        r.setScaleMode(Radar::Unscaled);
        r.freezeCurrentScale();
        r.addSeries(series("c", {1000, 1000}));
        // The shared range was frozen at -5 to 100 before the values of 1000 came in, so 1 still
        // sits at 6 / 105.
        QVERIFY(near(r.normalizedValue(1, 1.0), 6.0 / 105.0));
        // Switching mode falls back to the per-axis frozen ranges.
        r.setScaleMode(Radar::AutoMax);
        // Freezing keeps per-axis ranges as well, even when done in Unscaled mode. Axis 1 held 0
        // and 1, so 0 sits at 0.05 / 1.05.
        QVERIFY(near(r.normalizedValue(1, 0.0), 1.0 / 21.0));
    }

    void setters_ignore_bad_indices()
    {
        Radar r;
        r.setAxes(axes(2));
        r.addSeries(series("a", {1, 2}));
        // With two axes, index 2 is just past the end. Neither this call nor the one with -1 may
        // change an existing entry.
        r.setAxisEnabled(2, false);
        r.setSeriesVisible(-1, false);
        QVERIFY(r.axes()[1].enabled && r.series()[0].visible);
        r.setChartStyle(7);
        QCOMPARE(r.chartStyle(), Radar::StarfishArms);
        r.setChartStyle(2);
        QCOMPARE(r.chartStyle(), Radar::StarfishBars);
        r.setRingCount(0);
        // At least one ring stays, so a count of zero becomes 1.
        QCOMPARE(r.ringCount(), 1);
        r.setRingCountSlot(4);
        QCOMPARE(r.ringCount(), 4);
    }

    void hits_and_tooltips()
    {
        Radar r;
        r.resize(600, 500);
        // The fixed maximum of 10 lies above the values the axes use, so axis 0 runs from 0 to 10
        // and its two fives share one point halfway out.
        r.setScaleMode(Radar::FixedMax);
        r.setFixedMax(10);
        QList<Radar::Axis> a = axes(3);
        // An axis without a label is named by its one-based number in the tool tip, here "Axis 2";
        // a series without a name likewise becomes "Series 2".
        a[1].label.clear();
        r.setAxes(a);
        r.addSeries(series("W1", {5, 7.4, qnan}));
        r.addSeries(series(QString(), {5, 3.14159265, 1}));
        r.addSeries(series("W3", {0, 2.5, 9, 100})); // surplus value ignored
        QVERIFY(!r.hitCacheIsValid());
        // Hit points are recorded while painting, so nothing can be hit before the first paint.
        // grab() forces one without showing the window.
        r.grab();
        QVERIFY(r.hitCacheIsValid());

        // Equal values on one axis: one heading, both series in series order.
        const double t = r.normalizedValue(0, 5);
        const QPointF p = radarPoint(r, 0, t);
        QCOMPARE(r.tooltipText(r.hitTestAll(p)), QString("A0\nW1: 5\nSeries 2: 5"));
        // Tool tip numbers carry six significant digits, so 3.14159265 reads 3.14159.
        QCOMPARE(r.tooltipText(r.hitTestAll(radarPoint(r, 1, r.normalizedValue(1, 3.14159265)))),
                 QString("Axis 2\nSeries 2: 3.14159"));

        // The hit radius is strict at 16 pixels.
        bool found = false;
        r.hitTest(p + QPointF(16, 0), &found);
        QVERIFY(!found);
        r.hitTest(p + QPointF(15.9, 0), &found);
        QVERIFY(found);

        // Hiding a series makes the cache stale; the next paint leaves it out.
        r.setSeriesVisible(1, false);
        QVERIFY(!r.hitCacheIsValid());
        // A stale cache returns no hits at all, so a tool tip cannot name a series that was just
        // hidden.
        QVERIFY(r.hitTestAll(p).isEmpty());
        r.grab();
        QCOMPARE(r.tooltipText(r.hitTestAll(p)), QString("A0\nW1: 5"));
    }

    void non_finite_values_are_never_hit()
    {
        Radar r;
        r.resize(400, 400);
        r.setAxes(axes(3));
        r.addSeries(series("a", {9, qnan, 9}));
        r.addSeries(series("b", {8, 4, 8}));
        r.addSeries(series("c", {6, 9, 6}));
        r.grab();
        // The NaN sits at the centre but is not offered; b's low value nearby is.
        QCOMPARE(r.tooltipText(r.hitTestAll(r.chartRect().center())), QString("A1\nb: 4"));
    }

    void no_axes_no_tooltip()
    {
        Radar r;
        r.resize(400, 400);
        r.addSeries(series("a", {1}));
        r.grab();
        // Without axes a series has no place to be drawn, so the paint records no points; an empty
        // hit list in turn gives empty text.
        QVERIFY(r.hitTestAll(QPointF(200, 200)).isEmpty());
        QCOMPARE(r.tooltipText({}), QString());
    }

    void hover_shows_the_tooltip()
    {
        Radar r;
        r.resize(500, 500);
        r.setAxes(axes(4));
        r.addSeries(series("W", {1, 2, 3, 4}));
        r.addSeries(series("V", {0, 0, 0, 0}));
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        // The hover needs the hit points from the first paint, so the mouse may move only once the
        // cache is valid.
        QTRY_VERIFY(r.hitCacheIsValid());
        // 3 is the largest value on this axis and lies on the outer ring, far from V's zero near
        // the centre. Rounding to whole pixels moves the cursor by less than one pixel, well
        // within the hit radius.
        QTest::mouseMove(&r, radarPoint(r, 2, r.normalizedValue(2, 3)).toPoint());
        // The tool tip appears through the event loop, so the test polls for its text instead of
        // reading it once.
        QTRY_COMPARE(QToolTip::text(), QString("A2\nW: 3"));
    }

    void repaint_gives_the_picture_drawn_afresh_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("minorRings");
        QTest::newRow("polygon") << int(Radar::RadarPolygon) << false;
        QTest::newRow("arms") << int(Radar::StarfishArms) << false;
        QTest::newRow("bars") << int(Radar::StarfishBars) << true;
    }

    void repaint_gives_the_picture_drawn_afresh()
    {
        QFETCH(int, style);
        QFETCH(bool, minorRings);
        Radar r;
        fillChart(r, style);
        r.setShowMinorRings(minorRings);
        // The order matters: the first call paints with nothing kept from an earlier one, the
        // second can reuse the kept picture, and the third bypasses it. All three must agree pixel
        // by pixel.
        const QImage first = rendered(r);
        const QImage again = rendered(r);
        const QImage afresh = rendered(r, true);
        QVERIFY(first == afresh);
        QVERIFY(again == afresh);
        QVERIFY(first != QImage(first.size(), first.format()));
        // Into an image of twice the pixels, as on a high-density screen.
        const QImage sharp = rendered(r, false, 2);
        // A picture kept at ratio 1 must not be stretched to serve ratio 2, since the result would
        // differ from the chart drawn at that ratio.
        QVERIFY(sharp == rendered(r, false, 2));
        QVERIFY(sharp == rendered(r, true, 2));
    }

    // Every change shows at the next paint: a kept picture that missed one would differ.
    void changes_reach_the_next_paint_data()
    {
        // Each row is one setter call. It has to alter something visible in the chart that
        // fillChart() makes, or the comparison with the earlier picture fails.
        QTest::addColumn<std::function<void(Radar &)>>("change");
        using F = std::function<void(Radar &)>;
        // The chart starts in the StarfishArms style, so this row has to choose another one.
        QTest::newRow("style") << F([](Radar &r) { r.setChartStyle(Radar::StarfishBars); });
        QTest::newRow("scale mode") << F([](Radar &r) { r.setScaleMode(Radar::Unscaled); });
        QTest::newRow("rings") << F([](Radar &r) { r.setRingCount(3); });
        QTest::newRow("minor rings") << F([](Radar &r) { r.setShowMinorRings(true); });
        QTest::newRow("legend") << F([](Radar &r) { r.setShowLegend(false); });
        QTest::newRow("axis labels") << F([](Radar &r) { r.setShowAxisLabels(false); });
        QTest::newRow("title") << F([](Radar &r) { r.setTitle("Trace metals"); });
        QTest::newRow("axis off") << F([](Radar &r) { r.setAxisEnabled(3, false); });
        QTest::newRow("series hidden") << F([](Radar &r) { r.setSeriesVisible(1, false); });
        // Four values for twelve axes: a series may be shorter than the list of axes.
        QTest::newRow("series added") << F([](Radar &r) { r.addSeries(series("new", {10, 10, 10, 10})); });
        QTest::newRow("resized") << F([](Radar &r) { r.resize(500, 520); });
        QTest::newRow("theme") << F([](Radar &r) {
            // The theme is copied, changed and set again, so the chart learns of the new colour
            // through setTheme().
            Radar::Theme t = r.theme();
            t.gridColor = Qt::red;
            r.setTheme(t);
        });
    }

    void changes_reach_the_next_paint()
    {
        QFETCH(std::function<void(Radar &)>, change);
        Radar r;
        fillChart(r, Radar::StarfishArms);
        // This rendering also lets the chart keep its picture, so a setter that failed to discard
        // it would show the old one below.
        const QImage before = rendered(r);
        change(r);
        const QImage after = rendered(r);
        QVERIFY(after != before);
        // Differing from the old picture is not enough; the new one must also equal a drawing that
        // bypasses the kept picture.
        QVERIFY(after == rendered(r, true));
    }

    // Along a ray between the spokes each ring is one dark run: majors, and with minor rings
    // on, the minors between them.
    void minor_rings_lie_between_the_major_rings_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("perMajor");
        QTest::addColumn<int>("rings");
        // While minor rings are off, the number per major has no effect, so only the 4 major rings
        // count.
        QTest::newRow("off") << false << 3 << 4;
        QTest::newRow("one per major") << true << 1 << 8;
        // The minors also lie inside the innermost major ring, so each of the 4 majors brings 3
        // more: 4 * (1 + 3) = 16.
        QTest::newRow("three per major") << true << 3 << 16;
    }

    void minor_rings_lie_between_the_major_rings()
    {
        QFETCH(bool, on);
        QFETCH(int, perMajor);
        QFETCH(int, rings);
        Radar r;
        r.resize(600, 600);
        // Labels and legend are off so that no text can cross the ray and count as a ring.
        r.setShowAxisLabels(false);
        r.setShowLegend(false);
        // Four axes put the spokes at right angles, so a ray at 45 degrees runs midway between two
        // of them and meets only rings.
        r.setAxes(axes(4));
        r.setRingCount(4);
        r.setShowMinorRings(on);
        r.setMinorRingsPerMajor(perMajor);
        const QImage image = rendered(r);
        const QRectF plot = r.chartRect();
        const double R = std::min(plot.width(), plot.height()) / 2;
        int runs = 0;
        bool dark = false;
        // From well outside the centre dot to just beyond the outer ring, at 45 degrees.
        for (double d = 6; d <= R + 4; d += 0.25) {
            // Dividing by the root of 2 makes d the true distance from the centre: d = 10 gives an
            // offset of about 7.07 in both directions.
            const QPointF p = plot.center() + QPointF(d, d) / std::sqrt(2.0);
            // A thin ring crossing the ray at a slant shares its ink between neighbouring pixels.
            int ink = 255;
            for (int dx = 0; dx <= 1; ++dx)
                for (int dy = 0; dy <= 1; ++dy)
                    ink = std::min(ink, qGray(image.pixel(int(p.x()) + dx, int(p.y()) + dy)));
            // The background is white, 255, so a value under 250 already counts and faint
            // anti-aliased lines are found.
            const bool now = ink < 250;
            // Only the step from light to dark counts, so a ring covering several samples counts
            // once: 255, 240, 200, 255 is one run.
            if (now && !dark)
                ++runs;
            dark = now;
        }
        QCOMPARE(runs, rings);
    }
};

TOVU_TEST_MAIN(test_radar_chart)
#include "test_radar_chart.moc"
