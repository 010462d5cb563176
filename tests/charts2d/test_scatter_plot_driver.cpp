// The scatter panel: the demonstration it starts with, setup_data's copies, table edits that
// reach the chart or are put back, the fixed range and the stored switches.

#include "charts2d/PlotAppearancePanel.h"
#include "charts2d/PlotDemoData.h"
#include "charts2d/PlotSettingsManager.h"
#include "charts2d/ScatterPlotDriver.h"
#include "panel_test_support.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace panel_test;
using Chart = ScatterPlotWidget;

// Each test changes a panel by one of three ways, the data calls, a table cell or a control, and
// then reads the chart back. Table edits are checked on both sides, since an accepted value must
// reach the chart and a refused one must disappear from the cell.
class test_scatter_plot_driver : public QObject
{
    Q_OBJECT

private slots:
    // The last test stores the grid as off, while a new panel is expected to show it on, so the
    // store is cleared before each test and data row.
    void init() { clearStore(); }

    void new_panel_shows_the_demonstration()
    {
        ScatterPlotDriver panel;
        Chart *chart = panel.chartWidget();
        QCOMPARE(chart->seriesList().size(), 2);
        QCOMPARE(chart->points().size(), 60);
        QCOMPARE(chart->titleText(), QString("Scatter Plot Demo"));
        QCOMPARE(chart->subtitleText(), QString("Two series \u2022 60 points \u2022 hover to inspect"));
        QCOMPARE(chart->rangeMode(), Chart::Auto);
        QVERIFY(!child<QDoubleSpinBox>(&panel, "xminSpin")->isEnabled());
        QVERIFY(child<QCheckBox>(&panel, "gridCheck")->isChecked());
        QVERIFY(panel.windowTitle().isEmpty());

        auto *points = child<QTableWidget>(&panel, "pointsTable");
        QCOMPARE(points->rowCount(), 60);
        // The columns are series index, x and y; the edit tests below address them by these
        // positions.
        QCOMPARE(QStringList({points->item(0, 0)->text(), points->item(0, 1)->text(), points->item(0, 2)->text()}),
                 QStringList({"0", "0", "9.5"}));
        // The demonstration lists the points of series 0 first, 30 of them, so row 30 is the first
        // one of series 1.
        QCOMPARE(column(points, 0).count("0"), 30);
        QCOMPARE(points->item(30, 0)->text(), QString("1"));
        // Read from the source, not from the table, so the numbers are compared as doubles without
        // passing through cell text.
        const QList<Chart::Point> demo = PlotDemoData::scatterPoints();
        QCOMPARE(demo[1].x, 0.65);
        QCOMPARE(demo[1].y, 9.95);
        QCOMPARE(demo[29].x, 14.8);
        QCOMPARE(demo[29].y, 16.3);
        QCOMPARE(demo[30].x, 1.5);
        QCOMPARE(demo[30].y, 12 - 0.66);
    }

    void setup_data_copies_name_colour_size_and_visibility()
    {
        ScatterPlotDriver panel;
        Chart::Series s;
        s.name = "W1";
        s.color = Qt::darkGreen;
        s.pointSize = 9;
        s.visible = false;
        s.penWidth = 5; // carried by the caller, not copied
        s.lineColor = Qt::red;
        Chart::Point p{1, 2, 0};
        // A null entry behind a valid series has to be tolerated; the valid one still arrives as
        // index 0.
        panel.setup_data({&s, nullptr}, {&p});
        const Chart::Series &got = panel.chartWidget()->seriesList().at(0);
        QCOMPARE(got.name, QString("W1"));
        QCOMPARE(got.color, QColor(Qt::darkGreen));
        QCOMPARE(got.pointSize, 9.0);
        QVERIFY(!got.visible);
        // Width 2 and black are what the chart's series has without the caller's 5 and red.
        QCOMPARE(got.penWidth, 2.0);
        QCOMPARE(got.lineColor, QColor(Qt::black));
        QCOMPARE(panel.chartWidget()->titleText(), QString("Scatter Plot"));

        // Empty lists are a valid call here and empty the tables and the chart. The radar panel's
        // setdata differs: it ignores an empty list and keeps what it shows.
        panel.setup_data({}, {});
        QCOMPARE(child<QTableWidget>(&panel, "seriesTable")->rowCount(), 0);
        QCOMPARE(child<QTableWidget>(&panel, "pointsTable")->rowCount(), 0);
        QVERIFY(panel.chartWidget()->points().isEmpty());
        // The subtitle becomes a single space, not an empty string.
        QCOMPARE(panel.chartWidget()->subtitleText(), QString(" "));
    }

    void table_edits_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        // One column of doubles serves sizes, coordinates and series indices alike; the index is
        // converted when it is read.
        QTest::addColumn<double>("value"); // what the chart has afterwards in that place
        QTest::addColumn<QString>("shown");
        QTest::newRow("size taken") << "seriesTable" << 1 << 2 << "12" << 12.0 << "12";
        // The size cell asks for a finite number and sets no lower limit.
        QTest::newRow("negative size taken") << "seriesTable" << 1 << 2 << "-3" << -3.0 << "-3";
        QTest::newRow("size text") << "seriesTable" << 1 << 2 << "abc" << 7.0 << "7";
        QTest::newRow("size not finite") << "seriesTable" << 1 << 2 << "inf" << 7.0 << "7";
        // Index 7 is accepted although there are two series: the cell checks for a whole number,
        // not for an existing series.
        QTest::newRow("series moved") << "pointsTable" << 3 << 0 << "7" << 7.0 << "7";
        QTest::newRow("series text") << "pointsTable" << 3 << 0 << "one" << 0.0 << "0";
        // 4294967296 is 2^32, which cut down to 32 bits would also give 0. The text column tells
        // the cases apart, as the cell must read 0 again.
        QTest::newRow("series beyond int") << "pointsTable" << 3 << 0 << "4294967296" << 0.0 << "0";
        QTest::newRow("x taken") << "pointsTable" << 3 << 1 << "2.5" << 2.5 << "2.5";
        QTest::newRow("x not finite") << "pointsTable" << 3 << 1 << "nan" << 1.5 << "1.5";
        QTest::newRow("y overflows") << "pointsTable" << 3 << 2 << "1e999" << 10.85 << "10.85";
        QTest::newRow("y infinite") << "pointsTable" << 3 << 2 << "-inf" << 10.85 << "10.85";
    }
    void table_edits()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        ScatterPlotDriver panel;
        auto *t = panel.findChild<QTableWidget *>(table);
        typeInto(t, row, col, typed);
        const Chart *chart = panel.chartWidget();
        double got = 0.0;
        // Picks the place the edited cell stands for: the point size in the series table,
        // otherwise index, x or y by column.
        if (table == "seriesTable")
            got = chart->seriesList()[row].pointSize;
        else if (col == 0)
            got = chart->points()[row].seriesIndex;
        else
            got = col == 1 ? chart->points()[row].x : chart->points()[row].y;
        QTEST(got, "value");
        QTEST(t->item(row, col)->text(), "shown");
        // No edit, accepted or refused, may add or drop a series.
        QCOMPARE(panel.series().size(), 2);
    }

    void hiding_a_series_keeps_its_points()
    {
        ScatterPlotDriver panel;
        setChecked(child<QTableWidget>(&panel, "seriesTable"), 1, 1, false);
        QVERIFY(!panel.chartWidget()->seriesList()[1].visible);
        // Hiding changes the visible flag alone. Points keep their rows and indices, so the series
        // can be shown again without new data.
        QCOMPARE(panel.chartWidget()->points().size(), 60);
        QCOMPARE(child<QTableWidget>(&panel, "pointsTable")->rowCount(), 60);
        typeInto(child<QTableWidget>(&panel, "seriesTable"), 0, 0, "Renamed");
        QCOMPARE(panel.chartWidget()->seriesList()[0].name, QString("Renamed"));
    }

    void fixed_range_with_equal_ends()
    {
        ScatterPlotDriver panel;
        Chart *chart = panel.chartWidget();
        child<QComboBox>(&panel, "rangeModeCombo")->setCurrentIndex(1);
        QCOMPARE(chart->rangeMode(), Chart::Fixed);
        child<QDoubleSpinBox>(&panel, "xminSpin")->setValue(5);
        child<QDoubleSpinBox>(&panel, "xmaxSpin")->setValue(5);
        double x0, x1, y0, y1;
        chart->effectiveRanges(x0, x1, y0, y1);
        // Here 5 to 5 becomes 5 to 6, while the chart's own setFixedXRange(5, 5) yields 4 to 6.
        // The panel therefore adjusts equal ends before the chart sees them.
        QCOMPARE(QList<double>({x0, x1, y0, y1}), QList<double>({5, 6, 0, 30}));

        // Appearance edits keep the mode; the data keep it too.
        panel.appearance()->findChild<QSpinBox *>()->setValue(18);
        // Reloading the data must reset neither the Fixed mode nor the title size just set.
        panel.loadDemoData();
        QCOMPARE(chart->rangeMode(), Chart::Fixed);
        QCOMPARE(chart->titleFont().pointSize(), 18);

        child<QComboBox>(&panel, "rangeModeCombo")->setCurrentIndex(0);
        QVERIFY(!child<QDoubleSpinBox>(&panel, "xminSpin")->isEnabled());
        chart->effectiveRanges(x0, x1, y0, y1);
        // Compared as bounds, because the automatic range may reach past the outermost points.
        QVERIFY(x0 <= 0 && x1 >= 16.5);

        // The range mode is not among the stored settings, so a new panel starts in Auto again.
        ScatterPlotDriver fresh;
        QCOMPARE(fresh.chartWidget()->rangeMode(), Chart::Auto);
    }

    void grid_and_legend_are_stored_for_the_next_panel()
    {
        {
            // The inner block destroys the first panel before the store is read, as in the radar
            // test.
            ScatterPlotDriver panel;
            child<QCheckBox>(&panel, "gridCheck")->setChecked(false);
        }
        const PlotSettings s = PlotSettingsManager("scatter").load();
        QVERIFY(!s.showGrid);
        // The legend was not touched, so storing the grid switch must leave it on.
        QVERIFY(s.showLegend);
        ScatterPlotDriver again;
        QVERIFY(!child<QCheckBox>(&again, "gridCheck")->isChecked());
        QVERIFY(child<QCheckBox>(&again, "legendCheck")->isChecked());
    }
};

TOVU_TEST_MAIN(test_scatter_plot_driver)
#include "test_scatter_plot_driver.moc"
