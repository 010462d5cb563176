// Chart input from the plot data sets: colours, logarithms, radar series, grouped bars and the
// scatter split by source file.

#include "plots/chart_config.h"
#include "tovu_test.h"

#include <QtTest>

#include <cmath>

namespace {

set_data0D point_set(const QList<double> &values)
{
    set_data0D s;
    s.varValues = values;
    return s;
}

// y is ten times x, so an expected y can be worked out from x alone. The number of files sets the
// number of points, and value(k) gives 0 where x is shorter.
set_data1D series(const QString &name, const QList<QString> &files, const QList<double> &x)
{
    set_data1D s;
    s.name = name;
    s.fileNames = files;
    for (int k = 0; k < files.size(); ++k) {
        s.waterNames.append("w" + QString::number(k));
        s.x.append(x.value(k));
        s.y.append(10.0 * x.value(k));
    }
    return s;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-4; // QColor keeps 16-bit components
}

} // namespace

// Qt Test runs a slot once per row of the _data slot that shares its name. Since the Q_OBJECT
// class is declared in a .cpp file, the moc output has to be included after it.
class test_chart_config : public QObject
{
    Q_OBJECT

private slots:
    void series_hues_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("hue");
        // The three expected hues fit 0.1 + 0.9 × i / (n + 1): second of three is 0.1 + 0.9 / 4 =
        // 0.325, and last of nine is 0.1 + 7.2 / 10 = 0.82.
        QTest::newRow("one set") << 0 << 1 << 0.1;
        QTest::newRow("second of three") << 1 << 3 << 0.325;
        QTest::newRow("last of nine") << 8 << 9 << 0.82;
    }
    void series_hues()
    {
        QFETCH(int, i);
        QFETCH(int, n);
        QFETCH(double, hue);
        const QColor c = chart_config::series_color(i, n);
        QVERIFY(near(c.hslHueF(), hue));
        QVERIFY(near(c.hslSaturationF(), 0.7));
        QVERIFY(near(c.lightnessF(), 0.5));
    }

    // Twelve sets of two values: hues pass 1 from set 7 (second item) and set 10 (first item);
    // a hue that rounds to exactly 1 stays a colour.
    void bar_hues_of_twelve_sets()
    {
        QList<set_data0D> sets;
        for (int i = 0; i < 12; ++i)
            sets.append(point_set({1.0, 2.0}));
        // The group names are left empty on purpose: there must still be one group per set, and
        // the item names come from the third argument.
        const auto data = chart_config::bar_data(sets, {}, {"Ca++", "Cl-"}, false);
        QCOMPARE(data.groups.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(data.groups[i].items[0].name, QString("Ca++"));
            // A step of 0.1 per set fits both limits. The first item starts at 0.1 and reaches 1.0
            // at set 9; the second starts at 0.4 and reaches 1.0 at set 6. One set further the hue
            // is 1.1, which QColor rejects as out of range, leaving an invalid colour.
            QCOMPARE(data.groups[i].items[0].color.isValid(), i < 10);
            QCOMPARE(data.groups[i].items[1].color.isValid(), i < 7);
        }
        QVERIFY(near(data.groups[0].items[0].color.hslHueF(), 0.1));
        QVERIFY(near(data.groups[0].items[1].color.hslHueF(), 0.4));
        QCOMPARE(data.legendMode, int(StackedBarChartWidget::SharedItems));
        QCOMPARE(data.valueMode, int(StackedBarChartWidget::Absolute));
        QCOMPARE(data.chartMode, int(StackedBarChartWidget::Grouped));
    }

    // Radar and bar charts count a zero as 1e-25; the sets themselves hold the logarithms.
    void log_of_zero_is_minus_25()
    {
        QList<set_data0D> sets{point_set({0.0, 100.0, -1.0})};
        const auto radar = chart_config::radar_series(sets, {"coast:sea"}, {"a", "b", "c"}, true);
        QCOMPARE(radar[0].values[0], -25.0);
        QCOMPARE(radar[0].values[1], 2.0);
        // Only zero is replaced before the logarithm; a negative value comes out as NaN.
        QVERIFY(std::isnan(radar[0].values[2]));
        QCOMPARE(sets[0].varValues[0], -25.0);

        // The bars need a list of their own, because radar_series has already overwritten the
        // first one. Taking logarithms of it again would turn the 2 that came from 100 into about
        // 0.3.
        QList<set_data0D> bars{point_set({0.0, 1000.0})};
        const auto data = chart_config::bar_data(bars, {"g"}, {"a", "b"}, true);
        QCOMPARE(data.groups[0].items[0].value, -25.0);
        QCOMPARE(data.groups[0].items[1].value, 3.0);
    }

    void radar_series_records()
    {
        QList<set_data0D> sets{point_set({1.0, 2.0}), point_set({3.0, 4.0})};
        const auto radar = chart_config::radar_series(sets, {"coast:sea", "coast:river"}, {"Ca++", "Cl-"}, false);
        QCOMPARE(radar.size(), 2);
        // Names are matched to the sets by position, while the axis labels are shared by every
        // series.
        QCOMPARE(radar[1].name, QString("coast:river"));
        QCOMPARE(radar[1].axisLabels, (QStringList{"Ca++", "Cl-"}));
        QCOMPARE(radar[1].values, (QList<double>{3.0, 4.0}));
        QVERIFY(near(radar[1].color.hslHueF(), 0.4));
        // rgb() leaves the alpha out, so this compares the base colour alone and the next check
        // covers the transparency.
        QCOMPARE(radar[1].fillColor.rgb(), radar[1].color.rgb());
        QVERIFY(near(radar[1].fillColor.alphaF(), 0.25));
        QCOMPARE(radar[1].penWidth, 2.0);
    }

    // Scatter plots take the plain logarithm: zero gives minus infinity.
    void scatter_log_is_plain()
    {
        QList<set_data1D> s{series("pH", {"a", "a"}, {0.0, 100.0})};
        // The two flags switch the logarithm for x and y separately. With only the first set, y[1]
        // stays at 10 × 100 = 1000.
        chart_config::log_series(s, true, false);
        QVERIFY(std::isinf(s[0].x[0]) && s[0].x[0] < 0);
        QCOMPARE(s[0].x[1], 2.0);
        QCOMPARE(s[0].y[1], 1000.0);
    }

    void split_by_source_file()
    {
        const QList<set_data1D> in{series("pH", {"a.jsdb", "b.jsdb", "a.jsdb"}, {1, 2, 3}),
                                   series("Eh", {"a.jsdb", "a.jsdb", "c.jsdb"}, {4, 5, 6})};
        const QList<set_data1D> out = chart_config::split_by_file(in);
        QList<QString> names;
        for (const set_data1D &s : out)
            names.append(s.name);
        // The files of all series are pooled, here a, b and c, and each series is split over the
        // whole pool. That gives 2 × 3 results, ordered by series and then by file, so Eh gets a
        // part for b.jsdb although none of its points come from there.
        QCOMPARE(names, (QList<QString>{"pH(0)", "pH(1)", "pH(2)", "Eh(0)", "Eh(1)", "Eh(2)"}));
        QCOMPARE(out[0].x, (QList<double>{1, 3}));
        QCOMPARE(out[0].waterNames, (QList<QString>{"w0", "w2"}));
        // A split that matches no point is kept, empty.
        QVERIFY(out[2].x.isEmpty());
        QCOMPARE(out[5].x, QList<double>{6});
    }

    void split_colours_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("lightness");
        // With two files per series, index is 2 × series + file. The hue tells the series and the
        // lightness tells the file, so index 3 is the second series at hue 0.5 and the second file
        // at lightness 0.6.
        QTest::newRow("series 0 file 0") << 0 << 0.0 << 0.3;
        QTest::newRow("series 0 file 1") << 1 << 0.0 << 0.6;
        QTest::newRow("series 1 file 0") << 2 << 0.5 << 0.3;
        QTest::newRow("series 1 file 1") << 3 << 0.5 << 0.6;
    }
    void split_colours()
    {
        QFETCH(int, index);
        QFETCH(double, hue);
        QFETCH(double, lightness);
        const QList<set_data1D> out = chart_config::split_by_file(
            {series("pH", {"a", "b"}, {1, 2}), series("Eh", {"a", "b"}, {1, 2})});
        const QColor c = out[index].color;
        // Qt reports a negative hue for a colour without one, and the clamp counts that as 0. The
        // saturation check below still fails a grey.
        QVERIFY2(near(std::max(0.0, double(c.hslHueF())), hue), qPrintable(QString::number(c.hslHueF())));
        QVERIFY(near(c.hslSaturationF(), 0.8));
        QVERIFY(near(c.lightnessF(), lightness));
    }

    void scatter_records_index_their_series()
    {
        QList<set_data1D> in{series("pH", {"a", "a"}, {1, 2}), series("Eh", {"a"}, {3})};
        in[0].color = Qt::red;
        const chart_config::scatter_input rec = chart_config::scatter_records(in);
        QCOMPARE(rec.series.size(), 2);
        QCOMPARE(rec.series[0].name, QString("pH"));
        QCOMPARE(rec.series[0].color, QColor(Qt::red));
        QCOMPARE(rec.series[0].pointSize, 6.0);
        QCOMPARE(rec.points.size(), 3);
        // Points of all series lie in one flat list, so the index is their only link back to a
        // series. The third point is the first one of Eh, with y = 10 × 3.
        QCOMPARE(rec.points[2].seriesIndex, 1);
        QCOMPARE(rec.points[2].x, 3.0);
        QCOMPARE(rec.points[2].y, 30.0);
    }
};

TOVU_TEST_CORE_MAIN(test_chart_config)
#include "test_chart_config.moc"
