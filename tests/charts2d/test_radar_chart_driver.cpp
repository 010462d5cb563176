// The radar panel: its start state, the FixedMax field rules, freezing, setdata's axis ranges,
// table edits and the stored legend switch.

#include "charts2d/PlotAppearancePanel.h"
#include "charts2d/PlotSettingsManager.h"
#include "charts2d/RadarChartDriver.h"
#include "panel_test_support.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

using namespace panel_test;
using Chart = RadarChartWidget;

namespace {

// Builds a series by value, so a test keeps it in a local and passes its address to setdata.
// Labels default to an empty list because the callers below name the axes through their first
// series alone. The fixed colour is the one the darker(170) check further down starts from.
Chart::Series series(const QString &name, QList<double> values, QStringList labels = {})
{
    Chart::Series s;
    s.name = name;
    s.values = values;
    s.axisLabels = labels;
    s.color = QColor(170, 85, 34);
    return s;
}

} // namespace

// Each test builds its own RadarChartDriver, works its child widgets by object name and reads the
// result back from chartWidget(). Slots ending in _data fill the rows for the test of the same
// name, which Qt Test then runs once per row.
class test_radar_chart_driver : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each data row, so a legend switch
    // stored by one test does not become the start state of another.
    void init() { clearStore(); }

    void new_panel_shows_the_demonstration()
    {
        RadarChartDriver panel;
        Chart *chart = panel.chartWidget();
        QCOMPARE(chart->axes().size(), 6);
        QCOMPARE(chart->series().size(), 2);
        QCOMPARE(chart->chartStyle(), Chart::RadarPolygon);
        QCOMPARE(chart->scaleMode(), Chart::Unscaled);
        QCOMPARE(chart->titleText(), QString("test title maker"));
        // The chart has a title while the field is empty: the default title is not copied into the
        // field. The typing test further down depends on this.
        QVERIFY(child<QLineEdit>(&panel, "lineEdit_title")->text().isEmpty());
        // The field belongs to the FixedMax mode, and the panel starts Unscaled.
        QVERIFY(!child<QDoubleSpinBox>(&panel, "fixedMaxSpin")->isEnabled());
        QVERIFY(!child<QSpinBox>(&panel, "minorPerMajorSpin")->isEnabled());
        QCOMPARE(child<QTabWidget>(&panel, "dataTabs")->currentIndex(), 1);

        auto *table = child<QTableWidget>(&panel, "seriesTable");
        // Column 0 holds the name, column 1 the visible box and the rest one value per axis: 2 + 6
        // = 8. Axis k is therefore column k + 2, and column 3 is the second axis.
        QCOMPARE(table->columnCount(), 8);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QString("Eh (mV)"));
        QCOMPARE(table->item(0, 3)->text(), QString("250"));
        auto *axes = child<QTableWidget>(&panel, "axesTable");
        // In the axes table a row is an axis, column 2 its minimum and column 3 its maximum.
        QCOMPARE(column(axes, 2).value(1), QString("-500"));
        QCOMPARE(column(axes, 3).value(0), QString("14"));

        // The minor-ring count follows its switch.
        child<QCheckBox>(&panel, "minorRingsCheck")->setChecked(true);
        QVERIFY(child<QSpinBox>(&panel, "minorPerMajorSpin")->isEnabled());
    }

    void fixed_max_field_data()
    {
        QTest::addColumn<double>("field");
        QTest::addColumn<bool>("negativeData");
        QTest::addColumn<double>("expected");
        // 250 comes from the demonstration data, so these expectations change with it.
        QTest::newRow("default 1 takes the largest value") << 1.0 << false << 250.0;
        QTest::newRow("-0.5 takes it too") << -0.5 << false << 250.0;
        QTest::newRow("2.5 stays") << 2.5 << false << 2.5;
        // The values are -1 and -2, so the largest is still not positive and cannot serve as a
        // maximum; 1 is used instead.
        QTest::newRow("nothing positive gives 1") << 0.0 << true << 1.0;
    }
    void fixed_max_field()
    {
        QFETCH(double, field);
        QFETCH(bool, negativeData);
        RadarChartDriver panel;
        if (negativeData) {
            // This series is gone at the closing brace, while the panel is used after it. Whatever
            // the later steps need must by then be held by the panel itself.
            Chart::Series a = series("a", {-1, -2}, {"x", "y"});
            panel.setdata({&a});
        }
        auto *spin = child<QDoubleSpinBox>(&panel, "fixedMaxSpin");
        // The value goes in while the mode is still Unscaled, because the replacement is to be
        // seen at the switch to mode 1. Switching first would apply the rule to the old field
        // value.
        spin->setValue(field);
        child<QComboBox>(&panel, "scaleModeCombo")->setCurrentIndex(1);
        QVERIFY(spin->isEnabled());
        // Field and chart are compared with the same number: a replaced value has to be written
        // back to the field, not just handed to the chart.
        QTEST(spin->value(), "expected");
        QTEST(panel.chartWidget()->fixedMax(), "expected");
        QCOMPARE(panel.chartWidget()->scaleMode(), Chart::FixedMax);
    }

    void freeze_is_inert_under_a_fixed_maximum()
    {
        RadarChartDriver panel;
        auto *freeze = child<QCheckBox>(&panel, "freezeScaleCheck");
        auto *mode = child<QComboBox>(&panel, "scaleModeCombo");
        mode->setCurrentIndex(1);
        freeze->setChecked(true);
        QVERIFY(!panel.chartWidget()->isFrozen());
        // The box must be cleared before the next attempt. Checking a box that is already checked
        // emits no toggled signal, so the panel would not notice the second setChecked(true).
        freeze->setChecked(false);
        mode->setCurrentIndex(0);
        freeze->setChecked(true);
        QVERIFY(panel.chartWidget()->isFrozen());
        freeze->setChecked(false);
        QVERIFY(!panel.chartWidget()->isFrozen());
    }

    void setdata_gives_each_axis_its_values_and_zero()
    {
        RadarChartDriver panel;
        // Set before setdata so that the later check shows new data leaving the ring count alone.
        child<QSpinBox>(&panel, "ringSpin")->setValue(7);
        // The second series is short, and carries a value beyond the axes.
        Chart::Series a = series("a", {1, -2, 3}, {"A", "B", "C"});
        // Only three axes are named, so 99 has no axis and must not widen any range.
        Chart::Series b = series("b", {4, 5, -6, 99});
        Chart::Series c = series("c", {0.5});
        panel.setdata({&a, &b, &c});

        Chart *chart = panel.chartWidget();
        QStringList ranges;
        for (const Chart::Axis &axis : chart->axes())
            ranges << QStringLiteral("%1 [%2, %3]").arg(axis.label).arg(axis.min).arg(axis.max);
        // Each range spans the values present on that axis together with zero. A sees 1, 4 and
        // 0.5, giving 0 to 4; B sees -2 and 5; C sees 3 and -6.
        QCOMPARE(ranges, QStringList({"A [0, 4]", "B [-2, 5]", "C [-6, 3]"}));
        // The chart gets a darkened colour, not the caller's: 170, 85, 34 becomes about 100, 50,
        // 20.
        QCOMPARE(chart->series()[0].color, QColor(170, 85, 34).darker(170));
        QCOMPARE(chart->ringCount(), 7);
        QCOMPARE(chart->titleText(), QString("test title maker"));
        // Column 3 is axis B. The third series has no value there and the table shows 0 for it.
        QCOMPARE(column(child<QTableWidget>(&panel, "seriesTable"), 3), QStringList({"-2", "5", "0"}));

        auto *title = child<QLineEdit>(&panel, "lineEdit_title");
        QVERIFY(title->text().isEmpty());
        // As the field starts empty, the first key replaces the default title as a whole. Deleting
        // it again leaves an empty title; the default does not come back.
        QTest::keyClick(title, Qt::Key_T);
        QCOMPARE(chart->titleText(), QString("t"));
        QTest::keyClick(title, Qt::Key_Backspace);
        QCOMPARE(chart->titleText(), QString());

        // Nothing usable leaves everything as it was.
        panel.setdata({});
        // A null first entry makes the whole list unusable, even with a valid series behind it.
        // Otherwise the chart would now hold one series, not three.
        panel.setdata({nullptr, &a});
        QCOMPARE(chart->series().size(), 3);
    }

    void check_boxes_reach_the_chart()
    {
        RadarChartDriver panel;
        Chart *chart = panel.chartWidget();
        // Column 1 is the check box column in both tables; the row picks the axis or the series.
        setChecked(child<QTableWidget>(&panel, "axesTable"), 2, 1, false);
        QVERIFY(!chart->axes()[2].enabled);
        setChecked(child<QTableWidget>(&panel, "seriesTable"), 1, 1, false);
        QVERIFY(!chart->series()[1].visible);
        QVERIFY(chart->series()[0].visible);
    }

    void number_cells_keep_finite_values_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("value taken") << "seriesTable" << 0 << 2 << "12" << "12";
        QTest::newRow("value not finite") << "seriesTable" << 0 << 2 << "inf" << "7.4";
        QTest::newRow("value not a number") << "seriesTable" << 0 << 2 << "nan" << "7.4";
        // 1e999 lies beyond the largest double, about 1.8e308, so it has no finite value and the
        // cell returns to 100.
        QTest::newRow("value overflows") << "seriesTable" << 1 << 3 << "1e999" << "100";
        QTest::newRow("value text") << "seriesTable" << 0 << 2 << "abc" << "7.4";
        QTest::newRow("name free") << "seriesTable" << 0 << 0 << "W1" << "W1";
        QTest::newRow("max taken") << "axesTable" << 0 << 3 << "20" << "20";
        QTest::newRow("min above max") << "axesTable" << 0 << 2 << "20" << "0";
        // The minimum of this axis is 0, so a maximum of 0 is refused: the two must differ, not
        // merely be in order.
        QTest::newRow("max equal to min") << "axesTable" << 0 << 3 << "0" << "14";
        // Minus infinity would pass a plain test for minimum below maximum, so finiteness has to
        // be a condition of its own.
        QTest::newRow("min not finite") << "axesTable" << 1 << 2 << "-inf" << "-500";
    }
    void number_cells_keep_finite_values()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        RadarChartDriver panel;
        auto *t = panel.findChild<QTableWidget *>(table);
        typeInto(t, row, col, typed);
        QTEST(t->item(row, col)->text(), "shown");
        // The chart never takes these cells.
        QCOMPARE(panel.chartWidget()->series()[0].values[0], 7.4);
        // Holds for the accepted edits too: after "max taken" the cell reads 20 while the chart
        // still has 14.
        QCOMPARE(panel.chartWidget()->axes()[0].max, 14.0);
    }

    void legend_switch_is_stored_for_the_next_panel()
    {
        {
            RadarChartDriver panel;
            QVERIFY(panel.chartWidget()->legendShown());
            child<QCheckBox>(&panel, "showLegendCheck")->setChecked(false);
            QVERIFY(!panel.chartWidget()->legendShown());
        }
        // Read straight from the store, after the block has destroyed the first panel, so the
        // value cannot come from a live widget.
        QCOMPARE(PlotSettingsManager("radar").load().showLegend, false);
        RadarChartDriver again;
        QVERIFY(!again.chartWidget()->legendShown());
        QVERIFY(!child<QCheckBox>(&again, "showLegendCheck")->isChecked());
        // A demonstration keeps the stored switch.
        again.resetToDemoData();
        QVERIFY(!again.chartWidget()->legendShown());
    }

    void appearance_tab_sets_fonts_and_margins()
    {
        RadarChartDriver panel;
        QCOMPARE(panel.appearance()->settingsScope(), QString("radar"));
        // The spin boxes are addressed by their position among the children. Adding or moving one
        // in the appearance panel shifts these indices.
        auto spins = panel.appearance()->findChildren<QSpinBox *>();
        spins[0]->setValue(20); // title
        spins[8]->setValue(3);  // minimum bottom margin
        const Chart::Theme theme = panel.chartWidget()->theme();
        QCOMPARE(theme.titleFont.pointSize(), 20);
        QCOMPARE(theme.titleFont.weight(), QFont::Bold);
        QCOMPARE(panel.chartWidget()->layoutConfiguration().marginBottom, 3.0);
    }
};

TOVU_TEST_MAIN(test_radar_chart_driver)
#include "test_radar_chart_driver.moc"
