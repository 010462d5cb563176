// Bar chart: group totals, the Y range, modes, colours, drawn segments and tool tips.

#include "charts2d/StackedBarChartWidget.h"
#include "tovu_test.h"

#include <QToolTip>

#include <cmath>
#include <limits>

namespace {

using Chart = StackedBarChartWidget;

const double inf = std::numeric_limits<double>::infinity();
// Non-finite numbers appear only as input in these tests; the results they lead to are finite
// numbers or empty strings.
const double qnan = std::numeric_limits<double>::quiet_NaN();

// Items are named after the group and their index, such as "G-0". The invalid QColor() leaves each
// item without a colour of its own, so the chart falls back to its palette. The visible flag goes
// to the group alone; the items stay visible.
Chart::BarGroup group(const QString &name, const QList<double> &values, bool visible = true)
{
    Chart::BarGroup g;
    g.name = name;
    g.visible = visible;
    for (int i = 0; i < values.size(); ++i)
        g.items.append(Chart::StackItem{QStringLiteral("%1-%2").arg(name).arg(i), values[i], QColor(), true});
    return g;
}

Chart::StackedBarPlotData data(const QList<Chart::BarGroup> &groups, int chartMode = Chart::Stacked,
                               int valueMode = Chart::Absolute, int legendMode = Chart::PerGroupItems)
{
    // Aggregate initialisation follows the member order (legend, value, chart), which is not the
    // order of the parameters. All three are plain ints here, so a swap would still compile and
    // only change what the tests check.
    return Chart::StackedBarPlotData{groups, legendMode, valueMode, chartMode};
}

// Paints the chart once so that its segment list describes the picture.
void paint(Chart &chart, QSize size = QSize(900, 560))
{
    // Resize before grabbing: grab() renders at the current size, and the tests pass the same 900
    // x 560 to plotRect() to work out the expected positions.
    chart.resize(size);
    // The returned pixmap is dropped on purpose. grab() renders at once without showing a window,
    // and that rendering is what fills segments().
    chart.grab();
}

} // namespace

// QTest::addColumn and QFETCH need the column type to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(QList<double>)

class test_stacked_bar_chart : public QObject
{
    Q_OBJECT

private slots:
    void group_sums_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("sums"); // positive, negative, absolute, net, min, max
        // The item 3 is the positive total and -2 the negative one. Their sizes add up to 5, their
        // sum is 1, and the extremes are the single items -2 and 3.
        QTest::newRow("mixed") << QList<double>{3, -2, 0} << QList<double>{3, -2, 5, 1, -2, 3};
        QTest::newRow("empty") << QList<double>{} << QList<double>{0, 0, 0, 0, 0, 0};
        // The largest item reads 0, not -1: the extremes start from 0, so a group of one sign
        // still includes the baseline.
        QTest::newRow("all negative") << QList<double>{-1, -4} << QList<double>{0, -5, 5, -5, -4, 0};
        // log10 of 0 and of a negative value: left out, never summed into infinity.
        QTest::newRow("non-finite left out") << QList<double>{2, -inf, qnan, inf}
                                             << QList<double>{2, 0, 2, 2, 0, 2};
    }
    void group_sums()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, sums);
        Chart chart;
        Chart::BarGroup g = group("G", values);
        // Every row gets this hidden item of 100. Any total or maximum that counted it would miss
        // the expected value by far.
        g.items.append(Chart::StackItem{"hidden", 100, QColor(), false});
        chart.setPlotData(data({g}));
        const QList<double> got{chart.groupPositiveTotal(0), chart.groupNegativeTotal(0),
                                chart.groupAbsoluteTotal(0), chart.groupNetTotal(0),
                                chart.groupMinItemValue(0), chart.groupMaxItemValue(0)};
        QCOMPARE(got, sums);
        // With the default Stacked mode the group total is the net sum, so negative items reduce
        // it; grouped_slots() expects the absolute total instead.
        QCOMPARE(chart.groupTotal(0), sums[3]);
        // A group index outside the list, too high or negative, gives 0 instead of reading past
        // the end.
        QCOMPARE(chart.groupPositiveTotal(5), 0.0);
        QCOMPARE(chart.groupMaxItemValue(-1), 0.0);
    }

    // The mode columns hold plain ints: chart mode 0 stacks and 1 groups, value mode 0 is absolute
    // and 1 is percent.
    void y_range_data()
    {
        QTest::addColumn<QList<QList<double>>>("groups");
        QTest::addColumn<int>("chartMode");
        QTest::addColumn<int>("valueMode");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        using L = QList<QList<double>>;
        QTest::newRow("no groups") << L{} << 0 << 0 << 0.0 << 1.0;
        // The stacks reach 7 and 10. The axis ends at 12, above the highest stack, while the lower
        // end stays exactly at 0 because nothing is negative.
        QTest::newRow("positive starts at 0") << L{{3, 4}, {10}} << 0 << 0 << 0.0 << 12.0;
        // Positive and negative parts are piled up separately: tops 3 and 1, bottoms -2 and -4.
        // The span -4 to 3 is then widened to -6 to 4.
        QTest::newRow("stacked with negatives") << L{{3, -2}, {1, -4}} << 0 << 0 << -6.0 << 4.0;
        QTest::newRow("grouped uses item extremes") << L{{3, 4}, {10}} << 1 << 0 << 0.0 << 12.0;
        // Side by side, the lowest bar is a single -2, which gives -3. In the next row the same
        // two items stack to -4 and push the lower end to -6.
        QTest::newRow("grouped negative") << L{{3, -2, -2}, {1}} << 1 << 0 << -3.0 << 4.0;
        QTest::newRow("same data stacked") << L{{3, -2, -2}, {1}} << 0 << 0 << -6.0 << 4.0;
        QTest::newRow("percent") << L{{3, 4}} << 0 << 1 << 0.0 << 1.0;
        // The shares are 3/7 and -4/7, but the range does not shrink to fit them: one negative
        // item opens the full -1 to 1.
        QTest::newRow("percent with a negative") << L{{3, -4}} << 0 << 1 << -1.0 << 1.0;
        // The upper end stays above 0, so a chart of zeros still has a range of some height to
        // divide by.
        QTest::newRow("all zero") << L{{0, 0}} << 0 << 0 << 0.0 << 0.05;
        QTest::newRow("a log of zero keeps the range") << L{{3, -inf}, {qnan, 4}} << 0 << 0 << 0.0 << 5.0;
    }
    void y_range()
    {
        QFETCH(QList<QList<double>>, groups);
        QFETCH(int, chartMode);
        QFETCH(int, valueMode);
        QFETCH(double, min);
        QFETCH(double, max);
        QList<Chart::BarGroup> g;
        for (int i = 0; i < groups.size(); ++i)
            g << group(QString::number(i), groups[i]);
        // Each row also gets a hidden group with items far outside the others, so a range that
        // looked at hidden groups would fail everywhere. The "no groups" row therefore tests a
        // chart whose only group is hidden.
        g << group("hidden", {-1000, 1000}, false);
        Chart chart;
        chart.setPlotData(data(g, chartMode, valueMode));
        QCOMPARE(chart.effectiveMin(), min);
        QCOMPARE(chart.effectiveMax(), max);
    }

    void fixed_range()
    {
        Chart chart;
        chart.setPlotData(data({group("G", {3, -4})}, Chart::Stacked, Chart::Percent));
        // Equal ends, reversed ends and a NaN end are each refused, and the refused calls do not
        // switch the axis to its fixed mode either.
        chart.setFixedYRange(5, 5);
        chart.setFixedYRange(5, 1);
        chart.setFixedYRange(qnan, 1);
        QCOMPARE(chart.yAxis().rangeMode, 0);
        // A valid range is stored and takes effect at once, with no separate call to
        // setUseFixedYRange().
        chart.setFixedYRange(-2, 7);
        QCOMPARE(chart.effectiveMin(), -2.0); // also in the percent mode
        QCOMPARE(chart.effectiveMax(), 7.0);
        chart.setUseFixedYRange(false);
        // Back to the computed percent range, which reaches -1 because the group holds a -4.
        QCOMPARE(chart.effectiveMin(), -1.0);

        // This rectangle runs from y = 100 at the top to y = 300 at the bottom, so the expected
        // pixels below can be read off directly.
        const QRectF plot(0, 100, 10, 200);
        // Switching the fixed range back on reuses the stored -2 to 7.
        chart.setUseFixedYRange(true);
        QCOMPARE(chart.valueToY(plot, -2), 300.0);
        QCOMPARE(chart.valueToY(plot, 100), 100.0); // clamped
        chart.invertYAxis = true;
        QCOMPARE(chart.valueToY(plot, -2), 100.0);
        // NaN gets the same position as the range minimum, which is the top edge while the axis is
        // inverted, so the result is still a finite coordinate.
        QCOMPARE(chart.valueToY(plot, qnan), 100.0);
    }

    void modes()
    {
        Chart chart;
        chart.setChartMode(Chart::Grouped);
        // Grouped bars need shared items: while the chart is grouped, a request for items per
        // group ends as SharedItems. setPlotData() below applies the same rule to the modes it is
        // given, but leaves the value mode alone.
        chart.setLegendMode(Chart::PerGroupItems);
        QCOMPARE(chart.legendMode, int(Chart::SharedItems));
        chart.setPlotData(data({}, Chart::Grouped, Chart::Percent, Chart::PerGroupItems));
        QCOMPARE(chart.legendMode, int(Chart::SharedItems));
        QCOMPARE(chart.valueMode, int(Chart::Percent));
        chart.setGroups({group("G", {1})});
        // setGroups() takes groups only, and afterwards the legend, value and chart modes all read
        // 0, although the chart was grouped and in percent before.
        QCOMPARE(QList<int>({chart.legendMode, chart.valueMode, chart.chartMode}), QList<int>({0, 0, 0}));
        chart.setGridCount(0);
        QCOMPARE(chart.yAxis().intervalCount, 1);
        chart.setGridCount(1);
        QCOMPARE(chart.yAxis().intervalCount, 1);
        // The fraction is kept within 0 to 1. NaN needs a case of its own because every ordering
        // comparison with it is false, so a plain clamp can let it through.
        const QList<QPair<double, double>> padding{{-1, 0}, {2, 1}, {qnan, 0}};
        for (const auto &[in, out] : padding) {
            chart.setRangePaddingFraction(in);
            QCOMPARE(chart.rangePaddingFraction(), out);
        }
    }

    void item_visibility()
    {
        Chart chart;
        chart.setPlotData(data({group("A", {1, 2}), group("B", {3})}, Chart::Stacked, Chart::Absolute,
                               Chart::SharedItems));
        // Group 99 does not exist, yet item 1 is hidden: with shared items only the item index
        // counts.
        chart.setStackItemVisible(99, 1, false); // shared: the group is not used
        QVERIFY(!chart.groups()[0].items[1].visible);
        chart.setStackItemVisible(0, 5, false);  // no group has item 5
        // Loading fresh data makes all items visible again and switches to items per group, where
        // the group index does matter.
        chart.setPlotData(data({group("A", {1, 2}), group("B", {3})}));
        chart.setStackItemVisible(1, 1, false);   // out of range: nothing
        chart.setStackItemVisible(-1, 0, false);
        chart.setStackItemVisible(1, 0, false);
        QVERIFY(chart.groups()[0].items[0].visible);
        QVERIFY(!chart.groups()[1].items[0].visible);
        chart.setGroupVisible(7, false);
        chart.setGroupVisible(0, false);
        QCOMPARE(chart.visibleGroupIndices(), QList<int>({1}));
        // Group A is hidden and the only item of B was hidden above, so B is a visible group with
        // no visible items.
        QCOMPARE(chart.maxVisibleItemCount(), 0);
    }

    void colours_and_names()
    {
        Chart::BarGroup a = group("A", {1, 2, 3});
        Chart::BarGroup b = group("B", {1, 2, 3});
        b.items[0].color = Qt::red;
        a.items[1].color = Qt::green;
        b.items[1].color = Qt::blue;
        // The list holds copies, so the colours have to be set on a and b before this line.
        QList<Chart::BarGroup> groups{a, b};
        for (int i = 3; i < 10; ++i)
            groups[0].items.append(Chart::StackItem{"extra", 1, QColor(), true});

        Chart chart;
        chart.setPlotData(data(groups, Chart::Stacked, Chart::Absolute, Chart::SharedItems));
        QCOMPARE(chart.stackColor(0, 0), QColor(Qt::red));   // first valid colour of item 0
        QCOMPARE(chart.stackColor(1, 1), QColor(Qt::green)); // the first group's wins
        // No group gives item 2 a colour, so the palette entry for index 2 is used.
        QCOMPARE(chart.stackColor(0, 2), QColor(100, 160, 110));
        QCOMPARE(chart.stackColor(0, 9), QColor(180, 120, 80)); // palette entry 9 mod 8
        // Group 5 does not exist, so the answer is the palette colour for item 0 and not the
        // shared red.
        QCOMPARE(chart.stackColor(5, 0), QColor(80, 130, 180));
        QCOMPARE(chart.displayItemName(1, 0), QString("A-0"));
        // Group B has only three items; the shared name still comes from the first group, which
        // was extended to ten.
        QCOMPARE(chart.displayItemName(1, 9), QString("extra"));

        chart.setPlotData(data(groups));
        QCOMPARE(chart.stackColor(1, 1), QColor(Qt::blue));
        QCOMPARE(chart.stackColor(0, 0), QColor(80, 130, 180));
        QCOMPARE(chart.displayItemName(1, 0), QString("B-0"));
        // With items per group there is no first group to fall back on, so a missing item has an
        // empty name.
        QCOMPARE(chart.displayItemName(1, 9), QString());
    }

    void stacked_segments()
    {
        Chart chart;
        chart.setPlotData(data({group("G", {2, -1, 3, 0, qnan, -inf}), group("H", {1}, false)}));
        paint(chart);
        const QRectF plot = chart.plotRect(QRectF(0, 0, 900, 560));
        const QList<Chart::SegmentHit> &hits = chart.segments();
        QCOMPARE(hits.size(), 3); // zero and non-finite values draw nothing
        // Positive items pile up from 0 (0 to 2, then 2 to 5) while the negative one hangs below 0
        // on its own. The -1 between them does not lower the start of the third item.
        const QList<QPair<double, double>> spans{{0, 2}, {0, -1}, {2, 5}};
        for (int k = 0; k < 3; ++k) {
            const Chart::SegmentHit &h = hits[k];
            QCOMPARE(h.groupIndex, 0);
            QCOMPARE(h.groupTotal, 4.0); // net total
            const double y1 = chart.valueToY(plot, spans[k].first);
            const double y2 = chart.valueToY(plot, spans[k].second);
            // Pixel y grows downwards, so the top of a bar is the smaller of the two coordinates,
            // for negative items too.
            QCOMPARE(h.rect.top(), std::min(y1, y2));
            QCOMPARE(h.rect.height(), std::abs(y2 - y1));
            // The hidden group H takes no slot, so G has the whole plot width and its bar fills
            // 65% of it.
            QCOMPARE(h.rect.width(), 0.65 * plot.width());
        }
        QCOMPARE(QList<int>({hits[0].itemIndex, hits[1].itemIndex, hits[2].itemIndex}), QList<int>({0, 1, 2}));

        // Percent: shares of the absolute total, which the fraction then divides by.
        chart.setPlotData(data({group("U", {0.002, 0.003})}, Chart::Stacked, Chart::Percent));
        // Segments describe the last painting, so new data needs a new paint before they are read.
        paint(chart);
        QCOMPARE(chart.segments().size(), 2);
        // The shares are 0.002 / 0.005 = 0.4 and 0.6, so the second item ends exactly at 1.0. The
        // segment still carries the raw total 0.005, not the share.
        QCOMPARE(chart.segments()[1].rect.top(), chart.valueToY(plot, 1.0));
        QCOMPARE(chart.segments()[1].groupTotal, 0.005);
    }

    void grouped_slots()
    {
        Chart chart;
        chart.setPlotData(data({group("A", {1, 2, 3}), group("B", {4}), group("C", {qnan, 2, 0})},
                               Chart::Grouped));
        paint(chart);
        const QRectF plot = chart.plotRect(QRectF(0, 0, 900, 560));
        const double slot = plot.width() / 3;
        // A cluster takes 78% of its group's slot and is split by the largest item count, here 3,
        // even for group B with its single item.
        const double itemSlot = 0.78 * slot / 3;
        const QList<Chart::SegmentHit> &hits = chart.segments();
        QCOMPARE(hits.size(), 3 + 1 + 2); // the NaN bar keeps an empty slot, zero still gets a hit
        // Half of the unused 22% goes on each side of the cluster. The bar in turn fills 82% of
        // its item slot and is centred there.
        const double clusterB = plot.left() + slot + (slot - 0.78 * slot) / 2;
        QCOMPARE(hits[3].groupIndex, 1);
        QCOMPARE(hits[3].rect.left(), clusterB + (itemSlot - 0.82 * itemSlot) / 2);
        const double clusterC = plot.left() + 2 * slot + (slot - 0.78 * slot) / 2;
        QCOMPARE(hits[4].itemIndex, 1);
        // Item 1 of group C stays one item slot to the right although nothing is drawn for item 0,
        // so bars of the same item line up across groups.
        QCOMPARE(hits[4].rect.left(), clusterC + itemSlot + (itemSlot - 0.82 * itemSlot) / 2);
        QCOMPARE(hits[5].rect.height(), 0.0);
        QCOMPARE(hits[0].groupTotal, 6.0); // absolute total
    }

    void tooltips()
    {
        Chart chart;
        Chart::BarGroup g = group("Ca", {5, -5});
        g.items[0].name = "Ca++";
        // The net total is 5 - 5 = 0, so the stacked tool tip reports a fraction of 0.00% instead
        // of dividing by zero. Grouped below, the absolute total is 10 and the same item is
        // 50.00%.
        chart.setPlotData(data({g}));
        paint(chart);
        QCOMPARE(chart.tooltipTextForSegment(chart.segments()[0]),
                 QString("Ca\nCa++\nValue: 5\nFraction: 0.00%"));

        chart.setPlotData(data({g}, Chart::Grouped));
        paint(chart);
        QCOMPARE(chart.tooltipTextForSegment(chart.segments()[0]),
                 QString("Ca\nCa++\nValue: 5\nFraction: 50.00%"));

        // Shared items take the first group's name; bad indices give nothing.
        Chart::BarGroup h = group("Mg", {0.000123});
        chart.setPlotData(data({g, h}, Chart::Grouped));
        paint(chart);
        // The first two segments belong to the first group, so index 2 is the single Mg bar.
        QCOMPARE(chart.tooltipTextForSegment(chart.segments()[2]),
                 QString("Mg\nCa++\nValue: 1.230e-04\nFraction: 100.00%"));
        // Only groups 0 and 1 exist, and group 0 has no item 9.
        QCOMPARE(chart.tooltipTextForSegment({QRectF(), 2, 0, 1}), QString());
        QCOMPARE(chart.tooltipTextForSegment({QRectF(), 0, 9, 1}), QString());
    }

    void value_texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        // Mid-sized numbers keep five significant digits. Very small and very large ones switch to
        // an exponent with three decimals, so 123456 becomes 1.235e+05.
        QTest::newRow("plain") << 1234.5678 << "1234.6";
        QTest::newRow("small") << 0.0005 << "5.000e-04";
        QTest::newRow("large") << 123456.0 << "1.235e+05";
        QTest::newRow("NaN") << qnan << QString();
        QTest::newRow("infinity") << -inf << QString();
    }
    void value_texts()
    {
        QFETCH(double, value);
        QTEST(Chart().formatValue(value), "text");
    }

    void hover()
    {
        Chart chart;
        chart.setPlotData(data({group("G", {4})}));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Segments exist only after a paint event, which may come later than the window's
        // exposure.
        QTRY_VERIFY(!chart.segments().isEmpty());
        const QPoint inside = chart.segments()[0].rect.center().toPoint();
        QTest::mouseMove(&chart, inside);
        // The mouse move is handled through the event loop, so the text is polled for and not read
        // once.
        QTRY_COMPARE(QToolTip::text(), QString("G\nG-0\nValue: 4\nFraction: 100.00%"));
        QTest::mouseMove(&chart, QPoint(2, 2));
        QTRY_VERIFY(!QToolTip::isVisible());

        chart.setHoverEnabled(false);
        QVERIFY(!chart.hasMouseTracking());
        QTest::mouseMove(&chart, inside);
        // A fixed wait is needed here: a QTRY check for "not visible" would pass at once, before a
        // late tool tip could appear.
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    }
};

TOVU_TEST_MAIN(test_stacked_bar_chart)
#include "test_stacked_bar_chart.moc"
