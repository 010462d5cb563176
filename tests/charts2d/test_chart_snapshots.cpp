// Paints each chart once as the panels show it and writes the picture, then checks sizes and
// a few sampled colours (never whole golden images).

#include "charts2d/PlotExportService.h"
#include "charts2d/RadarChartWidget.h"
#include "charts2d/ScatterPlotWidget.h"
#include "charts2d/StackedBarChartWidget.h"
#include "panel_test_support.h"
#include "tovu_test.h"

#include <QDir>
#include <QImage>

#include <cmath>
#include <limits>

using panel_test::radarPoint;
using panel_test::snapshotPath;

namespace {

// The widget is rendered off screen through its own paint code, so it need not be shown. A failed
// write only warns: the checks work on the returned image, not on the file. The image has the
// widget's size as long as the device pixel ratio is 1, which the size checks in the tests rely
// on.
QImage snapshot(QWidget &w, const QString &name)
{
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (!image.save(snapshotPath(name)))
        qWarning("could not write %s", qPrintable(name));
    return image;
}

// The point is in widget coordinates and is rounded to the nearest pixel. It must fall inside the
// image, since pixel() has no useful answer for a position outside it.
QColor at(const QImage &image, QPointF p)
{
    return QColor::fromRgba(image.pixel(p.toPoint()));
}

// Whether a pixel carries roughly this colour (antialiasing and fonts differ between machines).
bool like(const QColor &seen, const QColor &expected, int tolerance = 24)
{
    // Each channel is compared on its own and alpha is ignored. With tolerance 24, an expected 200
    // accepts 176 to 224.
    return std::abs(seen.red() - expected.red()) <= tolerance &&
           std::abs(seen.green() - expected.green()) <= tolerance &&
           std::abs(seen.blue() - expected.blue()) <= tolerance;
}

// Whether any pixel of the rectangle is close to the colour.
bool contains(const QImage &image, const QRectF &rect, const QColor &color, int tolerance = 24)
{
    // Clipping to the image keeps every pixel read below in range. A rectangle wholly outside
    // leaves nothing to loop over and the answer is false.
    const QRect r = rect.toRect() & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (like(QColor::fromRgba(image.pixel(x, y)), color, tolerance))
                return true;
    return false;
}

// Colour c at opacity a laid over white.
QColor overWhite(const QColor &c, double a)
{
    // Worked through for blue (30, 90, 200) at 60/255: 30 becomes 202, 90 becomes 216 and 200
    // becomes 242.
    const auto mix = [a](int v) { return int(std::lround(v * a + 255 * (1 - a))); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// The fill colours in fillRadar repeat these two RGB values with alpha 60. Change them together,
// or the legend check that lays them over white at 60/255 looks for the wrong colour.
const QColor blue(30, 90, 200);
const QColor red(200, 70, 50);

// The radar of the demonstration: six water parameters, two samples.
void fillRadar(RadarChartWidget &r)
{
    QList<RadarChartWidget::Axis> axes;
    // The value lists below follow this order, and the tests address axes by index: 2 is
    // Alkalinity and 5 is DO. Eh's 250 and 100 lie far beyond the 10 given here, so the chart also
    // has to cope with values outside the declared range.
    for (const char *label : {"pH", "Eh (mV)", "Alkalinity", "Hardness", "TDS", "DO"})
        axes << RadarChartWidget::Axis{QString::fromUtf8(label), 0, 10, true};
    r.setAxes(axes);
    RadarChartWidget::Series a;
    a.name = "Sample A and a long legend";
    a.color = blue;
    a.fillColor = QColor(30, 90, 200, 60);
    a.values = {7.4, 250, 3.5, 6.0, 4.2, 8.5};
    RadarChartWidget::Series b;
    b.name = "Sample B try longer-legend:string";
    b.color = red;
    b.fillColor = QColor(200, 70, 50, 60);
    b.values = {6.2, 100, 6.8, 3.0, 7.5, 4.0};
    r.addSeries(a);
    r.addSeries(b);
    r.setTitle("test title maker");
    r.setSubtitle("this is subtitle");
    // This is a copy, so the font changes take effect only through the setTheme call at the end.
    // The fonts start from the widget's own, which leaves the family to the machine and fixes just
    // sizes and the title's weight.
    RadarChartWidget::Theme theme = r.theme();
    theme.titleFont = r.font();
    theme.titleFont.setPointSize(16);
    theme.titleFont.setWeight(QFont::Bold);
    theme.subtitleFont = r.font();
    theme.subtitleFont.setPointSize(11);
    theme.axisLabelFont = r.font();
    theme.axisLabelFont.setPointSize(12);
    theme.legendFont = r.font();
    theme.legendFont.setPointSize(11);
    r.setTheme(theme);
}

} // namespace

// Each test builds a chart, gives it a fixed size, paints it once and then asks the same widget
// where things lie (legendRect, chartRect, calculateLayout, segments). Sample points follow from
// those answers, so a moved legend or plot area does not by itself break a check. The exceptions
// are the background corners and the bar angles worked out in radar_styles.
class test_chart_snapshots : public QObject
{
    Q_OBJECT

private slots:
    void radar_styles_data()
    {
        // The style travels as a plain int and radar_styles casts it back to ChartStyle.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("file");
        QTest::newRow("polygon") << int(RadarChartWidget::RadarPolygon) << "radar_polygon.png";
        QTest::newRow("arms") << int(RadarChartWidget::StarfishArms) << "radar_arms.png";
        QTest::newRow("bars") << int(RadarChartWidget::StarfishBars) << "radar_bars.png";
    }
    void radar_styles()
    {
        QFETCH(int, style);
        QFETCH(QString, file);
        RadarChartWidget r;
        r.resize(760, 560);
        fillRadar(r);
        r.setChartStyle(RadarChartWidget::ChartStyle(style));
        r.setScaleMode(RadarChartWidget::Unscaled);
        // The mode is changed twice before the paint, so the picture has to show the last one set.
        // normalizedValue below is asked under that same mode.
        r.setScaleMode(RadarChartWidget::AutoMax);
        const QImage image = snapshot(r, file);
        QCOMPARE(image.size(), QSize(760, 560));
        // The corner is bare background with no antialiasing or text near it, so an exact match is
        // possible here.
        QCOMPARE(at(image, {1, 1}), QColor(Qt::white));

        // Both samples appear in the legend column, the centre dot on top of all.
        const QRectF legend = r.legendRect(r.rect());
        // The expected swatch is the translucent fill over white, (202, 216, 242) for A. A
        // tolerance of 30 still rejects plain white, whose red of 255 is 53 away.
        QVERIFY(contains(image, legend, overWhite(blue, 60 / 255.0), 30));
        QVERIFY(contains(image, legend, overWhite(red, 60 / 255.0), 30));
        // One layer of A's fill on white has a grey value of about 215, so a reading below 200
        // needs more than that layer alone.
        QVERIFY(qGray(at(image, r.chartRect().center()).rgb()) < 200);

        // Sample A tops the DO axis (index 5): its marker sits at the rim.
        const QPointF rim = radarPoint(r, 5, r.normalizedValue(5, 8.5));
        // The colour actually seen is passed as the message, so a failed run tells what was
        // painted there.
        QVERIFY2(like(at(image, rim), blue, 40), qPrintable(at(image, rim).name()));

        if (style == RadarChartWidget::StarfishArms) {
            // Sample B's Alkalinity arm (index 2) is the longer one: filled in B's colour near its end.
            const QPointF arm = radarPoint(r, 2, 0.6);
            QVERIFY2(at(image, arm).red() > at(image, arm).blue() + 40, qPrintable(at(image, arm).name()));
        } else if (style == RadarChartWidget::StarfishBars) {
            // On the DO axis sample A's bar stands left of the spoke, B's right of it.
            const QRectF plot = r.chartRect();
            const double R = std::min(plot.width(), plot.height()) / 2;
            // The bars of one axis share 82% of its 60 degree sector, which is 49.2 degrees.
            // Dividing by 2.1 gives two bars of about 23.4 degrees and a gap of a tenth of a bar.
            // These angles are worked out here and not asked of the widget, so a changed bar
            // layout needs the same change here.
            const double gamma = 0.82 * (2 * M_PI / 6);
            const double beta = gamma / 2.1;
            // Axis 0 points straight up, hence the quarter turn taken off: index 5 gives 300 - 90
            // = 210 degrees. With y growing downwards, larger angles run clockwise, so the smaller
            // angle used for barA is left of the spoke seen from the centre.
            const double theta = 5 * 2 * M_PI / 6 - M_PI / 2;
            // The bars start at 0.1 R, so this is 0.1 R + 0.25 * 0.9 R = 0.325 R, a point well
            // inside A's long bar and clear of the centre dot.
            const double mid = 0.1 * R + 0.5 * (R - 0.1 * R) * 0.5;
            const QPointF barA = plot.center() + mid * QPointF(std::cos(theta - gamma / 2 + beta / 2), std::sin(theta - gamma / 2 + beta / 2));
            QVERIFY2(at(image, barA).blue() > at(image, barA).red() + 40, qPrintable(at(image, barA).name()));
        } else {
            // Inside A's polygon near the DO spoke: A's translucent fill.
            const QPointF inside = radarPoint(r, 5, 0.5) + QPointF(6, 2);
            // The margin is 20 here and 40 in the other styles because the fill is faint: over
            // white it shows blue 242 and red 202, a difference of just 40.
            QVERIFY2(at(image, inside).blue() > at(image, inside).red() + 20, qPrintable(at(image, inside).name()));
        }
    }

    void radar_transparent_export()
    {
        RadarChartWidget r;
        r.resize(600, 450);
        fillRadar(r);
        const QString path = snapshotPath("radar_transparent.png");
        // Scale 2 turns the 600 x 450 widget into 1200 x 900 pixels, and transparency leaves the
        // corner pixel with alpha 0.
        QVERIFY(PlotExportService::exportPng(&r, path, {2.0, true, -1}));
        const QImage image(path);
        QCOMPARE(image.size(), QSize(1200, 900));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // The legend box stays opaque white (sampled near its lower edge, below the entries).
        const QRectF legend = r.legendRect(r.rect());
        // legendRect answers in widget units while the image is twice as large, so both
        // coordinates are doubled after the 8 unit step up from the lower edge.
        const QPoint inBox((legend.center().x()) * 2, (legend.bottom() - 8) * 2);
        QCOMPARE(QColor::fromRgba(image.pixel(inBox)), QColor(Qt::white));
    }

    void scatter()
    {
        ScatterPlotWidget w;
        w.resize(760, 520);
        ScatterPlotWidget::Series a;
        a.name = "Sample A";
        a.color = QColor(30, 120, 220);
        a.pointSize = 7;
        // Copying a after its pointSize is set gives all three series the same marker size; name
        // and colour are then replaced.
        ScatterPlotWidget::Series b = a;
        b.name = "Sample B";
        b.color = QColor(220, 80, 60);
        ScatterPlotWidget::Series peak = a;
        peak.name = "Peak";
        peak.color = QColor(40, 160, 60);
        w.addSeries(a);
        w.addSeries(b);
        w.addSeries(peak);
        QList<ScatterPlotWidget::Point> points;
        // The third number of a point is the index of its series in the order of the addSeries
        // calls. The modulo terms scatter the points around a rising line without a random source,
        // so every run paints the same picture.
        for (int i = 0; i < 30; ++i)
            points.append({0.5 * i + 0.15 * (i % 3), 0.2 * i + 10 + 0.25 * (i % 5 - 2), 0});
        for (int i = 0; i < 30; ++i)
            points.append({0.12 * (i % 4) + 0.5 * i + 1.5, 0.22 * (i % 7 - 3) + 0.18 * i + 12, 1});
        // Added out of order in x, and one log10(0) that must leave no mark and no line.
        points.append({13, 4, 2});
        points.append({11, 4, 2});
        points.append({12, 8, 2});
        points.append({12.5, -std::numeric_limits<double>::infinity(), 2});
        w.setPoints(points);
        w.setConnectPoints(true);
        w.setTitle("Scatter Plot Demo");
        w.setSubtitle("Two series • 60 points • hover to inspect");
        w.setXAxisLabel("Distance (m)");
        w.setYAxisLabel("Concentration");
        const QImage image = snapshot(w, "scatter.png");
        QCOMPARE(image.size(), QSize(760, 520));
        QCOMPARE(at(image, {1, 1}), QColor(Qt::white));

        const QRectF plot = w.calculateLayout(w.rect()).plotRect;
        // The last point of series A, at x = 14.5 + 0.3 = 14.8 and y = 5.8 + 10 + 0.5 = 16.3.
        const QPointF marker = w.mapToPlot(plot, points[29].x, points[29].y);
        QVERIFY2(like(at(image, marker), a.color, 30), qPrintable(at(image, marker).name()));
        // The peak is joined in x order from 11 to 12, never straight from 13 back to 11, and
        // the log10(0) at 12.5 breaks the line instead of pulling it off the plot.
        const auto green = [&](QPointF p) {
            // Green only has to lead the other channels by more than 40. A line pixel half covered
            // over white, about (148, 208, 158), still passes, while white and grey fail.
            const QColor c = at(image, p);
            return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        };
        // The midpoint (11.5, 6) lies on the line only if 11 and 12 are joined directly.
        QVERIFY(green((w.mapToPlot(plot, 11, 4) + w.mapToPlot(plot, 12, 8)) / 2));
        // A line drawn in the order of adding would run level from 13 to 11 and cross this point.
        QVERIFY(!green(w.mapToPlot(plot, 12, 4)));
        // Halfway to 13, at (12.5, 6), a green pixel would mean that the infinite value was
        // skipped and its neighbours joined.
        QVERIFY(!green((w.mapToPlot(plot, 12, 8) + w.mapToPlot(plot, 13, 4)) / 2));
        // The point behind the gap must still get its marker, even with no line leading to it.
        QVERIFY(green(w.mapToPlot(plot, 13, 4)));
        QVERIFY(contains(image, w.calculateLayout(w.rect()).legendRect, b.color, 20));
    }

    void bars_data()
    {
        QTest::addColumn<int>("chartMode");
        QTest::addColumn<QString>("file");
        QTest::newRow("stacked") << int(StackedBarChartWidget::Stacked) << "bar_stacked.png";
        QTest::newRow("grouped") << int(StackedBarChartWidget::Grouped) << "bar_grouped.png";
    }
    void bars()
    {
        QFETCH(int, chartMode);
        QFETCH(QString, file);
        using Chart = StackedBarChartWidget;
        Chart chart;
        chart.resize(900, 560);
        Chart::StackedBarPlotData data;
        data.chartMode = chartMode;
        if (chartMode == Chart::Stacked) {
            // The groups hold 3 + 3 + 3 + 2 + 4 = 15 items, the segment count expected below;
            // update both together.
            const QList<QPair<QString, QList<QPair<QString, double>>>> groups{
                {"Ca", {{"Ca++", 8.2}, {"CaHCO3+", 1.4}, {"CaSO4(aq)", 0.7}}},
                {"C", {{"HCO3-", 2.1}, {"CO3--", 0.3}, {"CO2(aq)", 0.9}}},
                {"Mg", {{"Mg++", 3.8}, {"MgHCO3+", 0.6}, {"MgSO4(aq)", 1.1}}},
                {"S", {{"SO4--", 4.5}, {"HSO4-", 0.2}}},
                {"U", {{"UO2++", 0.001}, {"UO2CO3(aq)", 0.004}, {"UO2(CO3)2--", 0.018}, {"UO2(CO3)3----", 0.03}}}};
            for (const auto &[name, items] : groups) {
                Chart::BarGroup g{name, {}, true};
                // Colours go by position within the group, so the first item of each group has the
                // same one.
                for (int i = 0; i < items.size(); ++i)
                    g.items.append({items[i].first, items[i].second, Chart::defaultStackColor(i), true});
                data.groups << g;
            }
            chart.setTitle("Element Totals by Solute Contribution");
            chart.setSubtitle("Stacked bar plot");
            chart.setXAxisTitle("Elements");
            chart.setYAxisTitle("Total concentration");
            chart.setShowValueLabels(true);
        } else {
            const QList<QPair<QString, QList<double>>> groups{
                {"Na+", {468, 430, 520}}, {"K+", {10.2, 8.5, 13.0}}, {"Ca++", {10.3, 18.0, 7.5}},
                {"Mg++", {53.1, 44.0, 62.0}}, {"Cl-", {545, 500, 610}}, {"SO4--", {28.2, 36.0, 22.0}},
                {"HCO3-", {2.3, 3.1, 1.8}}};
            for (const auto &[name, values] : groups) {
                Chart::BarGroup g{name, {}, true};
                // The items get an invalid QColor, which leaves the choice to the chart; the check
                // below therefore asks stackColor for the expected colour.
                for (int i = 0; i < values.size(); ++i)
                    g.items.append({QStringLiteral("Sample %1").arg(QChar('A' + i)), values[i], QColor(), true});
                data.groups << g;
            }
            data.legendMode = Chart::SharedItems;
            chart.setTitle("Grouped Bar Chart (Shared Items)");
            chart.setSubtitle("Samples compared across solutes");
            chart.setXAxisTitle("Solutes");
            chart.setYAxisTitle("Concentration (molal)");
            chart.setXLabelMode(Chart::BottomVertical);
        }
        chart.setPlotData(data);
        const QImage image = snapshot(chart, file);
        QCOMPARE(image.size(), QSize(900, 560));
        // Segments too thin to sample are counted too. The grouped chart has 7 solutes with 3
        // samples each, hence 21.
        QCOMPARE(chart.segments().size(), chartMode == Chart::Stacked ? 15 : 21);
        // Each segment's middle carries its colour (the tall ones; the uranium slivers are too thin).
        int checked = 0;
        for (const Chart::SegmentHit &h : chart.segments()) {
            // In a very low segment the middle pixel may be blended with its edges.
            if (h.rect.height() < 6)
                continue;
            const QColor seen = at(image, h.rect.center());
            QVERIFY2(like(seen, chart.stackColor(h.groupIndex, h.itemIndex), 8),
                     qPrintable(seen.name() + " " + chart.stackColor(h.groupIndex, h.itemIndex).name()));
            ++checked;
        }
        // Without this, a chart whose segments were all too low would pass with nothing compared.
        QVERIFY(checked >= 10);
    }
};

TOVU_TEST_MAIN(test_chart_snapshots)
#include "test_chart_snapshots.moc"
