// The stacked bar panel: its start state, both demonstrations, the grouped-to-stacked rule,
// hiding groups and items, totals and fractions, the fixed Y range, the stored switches and
// the shared-items conversion.

#include "charts2d/PlotSettingsManager.h"
#include "charts2d/StackedBarChartDriver.h"
#include "panel_test_support.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace panel_test;
using Chart = StackedBarChartWidget;

// Lets the "input" column of shared_items_from_grouped_items_data() carry whole bar groups.
Q_DECLARE_METATYPE(QList<StackedBarChartWidget::BarGroup>)

namespace {

// The visible list may be shorter than the values; items without a flag are visible. The flags
// belong to the items, and the group keeps its default visibility.
Chart::BarGroup group(const QString &name, QList<double> values, QList<bool> visible = {})
{
    Chart::BarGroup g;
    g.name = name;
    for (int i = 0; i < values.size(); ++i)
        g.items.append({QStringLiteral("%1%2").arg(name).arg(i), values[i], QColor(), visible.value(i, true)});
    return g;
}

// The order here is legend, chart, value. The fields are set by name, so it need not match the
// order inside the struct.
Chart::StackedBarPlotData plot(QList<Chart::BarGroup> groups, int legend, int chart, int value = 0)
{
    Chart::StackedBarPlotData d;
    d.groups = groups;
    d.legendMode = legend;
    d.chartMode = chart;
    d.valueMode = value;
    return d;
}

QList<QColor> swatchColours(const QTableWidget *legend)
{
    QList<QColor> out;
    // Each legend row has its colour as an icon in column 0. The pixel at (7, 7) is the middle of
    // the 14 x 14 picture, away from any edge.
    for (int r = 0; r < legend->rowCount(); ++r)
        out << legend->item(r, 0)->icon().pixmap(14, 14).toImage().pixelColor(7, 7);
    return out;
}

} // namespace

// Each test builds its own panel and works it through child widgets found by object name, so
// renaming a widget breaks these tests. Results are read from up to three places that have to
// agree: the tables and fields, the panel's plotGroups(), and the chart itself.
class test_stacked_bar_chart_driver : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before every test function and every data row. Panels write their
    // switches to the store, so without this a box ticked in one test would already be set in the
    // next panel.
    void init() { clearStore(); }

    void fresh_panel_keeps_the_chart_titles_until_a_field_changes()
    {
        StackedBarChartDriver panel;
        Chart *chart = panel.chartWidget();
        QCOMPARE(child<QLineEdit>(&panel, "lineEdit_title")->text(), QString("Element Totals by Solute Contribution"));
        QCOMPARE(child<QLineEdit>(&panel, "lineEdit_yAxisTitle")->text(), QString("Total concentration"));
        // The title field already holds a different text, but the chart keeps its own title until
        // something is edited.
        QCOMPARE(chart->titleText(), QString("Stacked Bar Plot"));
        QVERIFY(panel.plotGroups().isEmpty());
        QCOMPARE(child<QTableWidget>(&panel, "groupTable")->rowCount(), 0);
        QCOMPARE(comboTexts(child<QComboBox>(&panel, "legendCombo")), QStringList{"All solutes"});
        QCOMPARE(child<QLabel>(&panel, "legendTitleLabel")->text(), QString("Legend: All solutes"));
        QCOMPARE(child<QLabel>(&panel, "label_export")->text(), QString("Export chart as:"));

        // The key is typed at the end of the text already in the field, so the chart receives the
        // whole new text and not just the letter.
        QTest::keyClick(child<QLineEdit>(&panel, "lineEdit_subTitle"), Qt::Key_X);
        QCOMPARE(chart->subtitleText(), QString("Stacked bar plotx"));

        // Asking for 0 leaves one interval on the chart, the smallest count it accepts.
        child<QSpinBox>(&panel, "gridCountSpin")->setValue(0);
        QCOMPARE(chart->yAxis().intervalCount, 1);

        // The demonstration brings its texts although the fields already hold them.
        panel.resetToStackedDemoData();
        // QLineEdit does not report a change when it is given the text it already holds. The
        // demonstration therefore cannot rely on the fields' signals to bring its titles to the
        // chart.
        QCOMPARE(chart->titleText(), QString("Element Totals by Solute Contribution"));
        QCOMPARE(chart->xAxisTitleText(), QString("Elements"));
        QCOMPARE(chart->yAxisTitleText(), QString("Total concentration"));
    }

    void demonstrations_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("legendChoices");
        QTest::addColumn<QString>("legendTitle");
        QTest::addColumn<int>("legendRows");
        QTest::addColumn<QString>("yTitle");
        // Shared items allow both chart modes and give one legend choice, with one row for each of
        // the three items.
        QTest::newRow("grouped") << true << QStringList{"Stacked bars", "Grouped bars"} << 1
                                 << QStringList{"Shared items"} << "Legend: shared items" << 3
                                 << "Concentration (mmol/kg)";
        // With items per group only stacking is offered. The legend choices are all groups
        // together and then each of the five groups, and "All solutes" lists 15 rows.
        QTest::newRow("stacked") << false << QStringList{"Stacked bars"} << 0
                                 << QStringList{"All solutes", "Ca", "C", "Mg", "S", "U"}
                                 << "Legend: All solutes" << 15 << "Total concentration";
    }
    void demonstrations()
    {
        QFETCH(bool, grouped);
        StackedBarChartDriver panel;
        // Start from the other one, so each demonstration replaces whatever was shown.
        if (grouped)
            panel.resetToStackedDemoData();
        else
            panel.resetToGroupedDemoData();
        // The button is clicked in place of calling the method, so its connection is tested as
        // well.
        child<QPushButton>(&panel, grouped ? "demoButtonGrouped" : "demoButtonStacked")->click();

        auto *modeCombo = child<QComboBox>(&panel, "chartModeCombo");
        QTEST(comboTexts(modeCombo), "modes");
        QTEST(modeCombo->currentIndex(), "mode");
        // The combo index and the chart's mode are compared with the same column, since the
        // position in the combo box equals the mode's number.
        QTEST(panel.chartWidget()->chartMode, "mode");
        QTEST(comboTexts(child<QComboBox>(&panel, "legendCombo")), "legendChoices");
        QTEST(child<QLabel>(&panel, "legendTitleLabel")->text(), "legendTitle");
        auto *legend = child<QTableWidget>(&panel, "legendTable");
        QTEST(legend->rowCount(), "legendRows");
        QTEST(panel.chartWidget()->yAxisTitleText(), "yTitle");
        QCOMPARE(panel.chartWidget()->titleText(), child<QLineEdit>(&panel, "lineEdit_title")->text());
        QCOMPARE(child<QTableWidget>(&panel, "stackTable")->rowCount(), 3); // first group selected

        // Every swatch shows the colour the chart draws.
        const QList<QColor> swatches = swatchColours(legend);
        if (grouped) {
            QCOMPARE(column(legend, 1), QStringList({"Sample A", "Sample B", "Sample C"}));
            QCOMPARE(swatches, QList<QColor>({Chart::defaultStackColor(0), Chart::defaultStackColor(1),
                                              Chart::defaultStackColor(2)}));
        } else {
            // The second item has the second palette colour, the one the chart test expects for
            // palette entry 1.
            QCOMPARE(swatches.value(1), QColor(180, 120, 80));
            QCOMPARE(column(child<QTableWidget>(&panel, "groupTable"), 2).value(1), QString("3.3"));
            auto *choice = child<QComboBox>(&panel, "legendCombo");
            // Entry 0 stands for all groups, so index 4 is the fourth group, S.
            choice->setCurrentIndex(4);
            QCOMPARE(child<QLabel>(&panel, "legendTitleLabel")->text(), QString("Legend: S"));
            QCOMPARE(column(legend, 1), QStringList({"SO4--", "HSO4-"}));
            // Choosing one group narrows the legend only; the panel's data still holds the last
            // group with its four items.
            QCOMPARE(panel.plotGroups().last().items.size(), 4);
        }
    }

    void grouped_bars_need_shared_items()
    {
        StackedBarChartDriver panel;
        Chart *chart = panel.chartWidget();
        auto *modeCombo = child<QComboBox>(&panel, "chartModeCombo");
        const QList<Chart::BarGroup> groups{group("a", {1, 2}), group("b", {3, 4})};

        // The panel settles this conflict the other way round from the chart. The chart's own
        // setters keep Grouped and switch the legend to shared items; the panel keeps the items
        // per group and falls back to stacked bars.
        panel.setPlotData(plot(groups, Chart::PerGroupItems, Chart::Grouped));
        QCOMPARE(chart->chartMode, int(Chart::Stacked));
        QCOMPARE(comboTexts(modeCombo), QStringList{"Stacked bars"});

        panel.setPlotData(plot(groups, Chart::SharedItems, Chart::Grouped));
        QCOMPARE(modeCombo->currentIndex(), 1);
        // Changing the chart mode leaves the legend mode alone. Because the items stay shared,
        // Grouped is still on offer and can be chosen again below.
        modeCombo->setCurrentIndex(0); // back to stacked: the legend still shows shared items
        QCOMPARE(chart->chartMode, int(Chart::Stacked));
        QCOMPARE(chart->legendMode, int(Chart::SharedItems));
        QCOMPARE(comboTexts(child<QComboBox>(&panel, "legendCombo")), QStringList{"Shared items"});
        modeCombo->setCurrentIndex(1);
        QCOMPARE(chart->chartMode, int(Chart::Grouped));
    }

    void hiding_items_data()
    {
        QTest::addColumn<int>("legendMode");
        QTest::addColumn<QList<bool>>("item1Visible"); // item 1 of each group afterwards
        QTest::addColumn<int>("legendRows");
        // The groups hold 3 + 3 + 1 = 7 items, and the hidden one leaves the legend, so 6 rows
        // remain. The shared legend in the next row has one row per item place and keeps all 3,
        // the hidden one included.
        QTest::newRow("own items: that group only") << int(Chart::PerGroupItems) << QList<bool>{false, true, true} << 6;
        QTest::newRow("shared items: every group") << int(Chart::SharedItems) << QList<bool>{false, false, true} << 3;
    }
    void hiding_items()
    {
        QFETCH(int, legendMode);
        StackedBarChartDriver panel;
        // The third group has no item 1.
        panel.setPlotData(plot({group("a", {1, 2, 3}), group("b", {4, 5, 6}), group("c", {7})}, legendMode,
                               Chart::Stacked));
        // The item table shows the first group after loading, so row 1 is that group's item 1, and
        // column 0 holds the check box.
        setChecked(child<QTableWidget>(&panel, "stackTable"), 1, 0, false);

        QList<bool> seen;
        // A group without item 1 counts as true, which keeps one entry per group for the
        // comparison.
        for (const Chart::BarGroup &g : panel.plotGroups())
            seen << (g.items.size() > 1 ? g.items[1].visible : true);
        QTEST(seen, "item1Visible");
        // The chart holds its own groups, so the change has to reach them as well as the panel's.
        QCOMPARE(panel.chartWidget()->groups()[0].items[1].visible, false);
        QTEST(child<QTableWidget>(&panel, "legendTable")->rowCount(), "legendRows");
    }

    void hiding_a_group_keeps_its_items_in_the_legend()
    {
        StackedBarChartDriver panel;
        panel.resetToStackedDemoData();
        auto *choice = child<QComboBox>(&panel, "legendCombo");
        // Index 2 picks a single group, so the return to entry 0 after hiding another group can be
        // seen.
        choice->setCurrentIndex(2);
        setChecked(child<QTableWidget>(&panel, "groupTable"), 0, 0, false);
        QVERIFY(!panel.chartWidget()->groups()[0].visible);
        QCOMPARE(choice->currentIndex(), 0);
        // All 15 rows are listed again, so the items of the hidden group are still among them. A
        // hidden item, by contrast, does leave this kind of legend.
        QCOMPARE(child<QTableWidget>(&panel, "legendTable")->rowCount(), 15);
        QCOMPARE(panel.chartWidget()->chartMode, int(Chart::Stacked));
    }

    void totals_and_fractions_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("fractions");
        // Only visible positive items count, so the total is 5 and not 3 or 6. The fractions are 5
        // / 5 and -2 / 5, and the hidden item shows a plain "0".
        QTest::newRow("negative counts out of the total")
            << QList<double>{5, -2, 3} << QList<bool>{true, true, false} << "5"
            << QStringList{"100.00%", "-40.00%", "0"};
        // With a total of 0 there is nothing to divide by, so each fraction is "0".
        QTest::newRow("nothing positive") << QList<double>{0, -1} << QList<bool>{true, true} << "0"
                                          << QStringList{"0", "0"};
        // Infinity is left out of the total, 1 + 3 = 4, and the finite items still get their
        // shares 1/4 and 3/4.
        QTest::newRow("not finite") << QList<double>{1, qInf(), 3} << QList<bool>{true, true, true} << "4"
                                    << QStringList{"25.00%", "0", "75.00%"};
    }
    // The panel's total adds positive items only, unlike the chart's groupTotal(), which is the
    // net sum for stacked bars.
    void totals_and_fractions()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<bool>, visible);
        StackedBarChartDriver panel;
        panel.setPlotData(plot({group("g", values, visible)}, Chart::PerGroupItems, Chart::Stacked));
        QTEST(child<QTableWidget>(&panel, "groupTable")->item(0, 2)->text(), "total");
        QTEST(column(child<QTableWidget>(&panel, "stackTable"), 3), "fractions");
    }

    void fixed_y_range_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("fields"); // min and max fields afterwards
        QTest::newRow("taken") << "2" << "10" << 2.0 << 10.0 << QStringList{"2", "10"};
        // If the two ends do not form a valid range, both are replaced, giving 0 to 1; neither
        // typed number is kept.
        QTest::newRow("reversed") << "10" << "2" << 0.0 << 1.0 << QStringList{"0", "1"};
        QTest::newRow("equal ends") << "5" << "5" << 0.0 << 1.0 << QStringList{"0", "1"};
        QTest::newRow("both empty") << "" << "" << 0.0 << 1.0 << QStringList{"0", "1"};
        // Text that is no number becomes 0 for that field alone, and 0 to 3 is then a valid range.
        QTest::newRow("not a number") << "abc" << "3" << 0.0 << 3.0 << QStringList{"0", "3"};
        // Unlike "abc", "-inf" does parse as a number. The range is refused because an end is not
        // finite, so the valid 3 is lost as well.
        QTest::newRow("not finite") << "-inf" << "3" << 0.0 << 1.0 << QStringList{"0", "1"};
    }
    void fixed_y_range()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        StackedBarChartDriver panel;
        Chart *chart = panel.chartWidget();
        auto *lo = child<QLineEdit>(&panel, "fixedYRangeMin");
        auto *hi = child<QLineEdit>(&panel, "fixedYRangeMax");
        // The texts are set first because ticking the box is what reads them.
        lo->setText(minimum);
        hi->setText(maximum);
        child<QCheckBox>(&panel, "fixedYRangeCheck")->setChecked(true);
        QCOMPARE(chart->yAxis().rangeMode, 1);
        QTEST(chart->effectiveMin(), "low");
        QTEST(chart->effectiveMax(), "high");
        // The fields are rewritten with the range in use, so they never show a refused entry.
        QTEST(QStringList({lo->text(), hi->text()}), "fields");
    }

    void fixed_y_range_edits()
    {
        StackedBarChartDriver panel;
        Chart *chart = panel.chartWidget();
        auto *check = child<QCheckBox>(&panel, "fixedYRangeCheck");
        auto *lo = child<QLineEdit>(&panel, "fixedYRangeMin");
        auto *hi = child<QLineEdit>(&panel, "fixedYRangeMax");
        lo->setText("2");
        hi->setText("9");
        // setText() does not emit editingFinished, which normally comes with Return or the loss of
        // focus, so the test emits it by hand.
        emit lo->editingFinished(); // ignored while the range is not fixed
        QCOMPARE(chart->yAxis().rangeMode, 0);
        check->setChecked(true);
        QCOMPARE(chart->effectiveMax(), 9.0);

        // Three kinds of bad minimum: no number at all, 12 above the maximum of 9, and a NaN that
        // parses but is not finite. Here the last good value comes back, not the 0 to 1 used when
        // the box is ticked.
        for (const QString &bad : {QString("x"), QString("12"), QString("nan")}) {
            lo->setText(bad);
            emit lo->editingFinished();
            QCOMPARE(chart->effectiveMin(), 2.0);
            QCOMPARE(lo->text(), QString("2"));
        }
        lo->setText("-1.5");
        emit lo->editingFinished();
        QCOMPARE(chart->effectiveMin(), -1.5);

        check->setChecked(false); // texts and the stored range stay
        QCOMPARE(chart->yAxis().rangeMode, 0);
        QCOMPARE(lo->text(), QString("-1.5"));
        // Unticking changes the mode only, so the axis still remembers the last accepted minimum.
        QCOMPARE(chart->yAxis().minimum, -1.5);
    }

    void value_mode_follows_the_data_until_toggled()
    {
        StackedBarChartDriver panel;
        panel.setPlotData(plot({group("g", {1, 3})}, Chart::PerGroupItems, Chart::Stacked, Chart::Percent));
        auto *percent = child<QCheckBox>(&panel, "normalizePercentCheck");
        // Loading percent data does not tick the box, so box and chart differ until the user
        // touches the box.
        QVERIFY(!percent->isChecked());
        QCOMPARE(panel.chartWidget()->valueMode, int(Chart::Percent));
        // Unticking a box that is not ticked emits no signal, so it has to go on before it can go
        // off and bring the chart back to absolute values.
        percent->setChecked(true);
        percent->setChecked(false);
        QCOMPARE(panel.chartWidget()->valueMode, int(Chart::Absolute));
    }

    void switches_survive_a_restart_of_the_panel()
    {
        {
            // The inner block destroys the first panel before the second is built, so the only
            // link between them is the store.
            StackedBarChartDriver panel;
            QVERIFY(!panel.chartWidget()->invertYAxis);
            for (QCheckBox *box : panel.findChildren<QCheckBox *>())
                if (box->text() == "Invert Y axis")
                    box->setChecked(true);
            child<QCheckBox>(&panel, "showLegendCheck")->setChecked(false);
            // isHidden() reads the widget's own flag. isVisible() would be false anyway, because
            // the panel is never shown.
            QVERIFY(child<QWidget>(&panel, "legendPanel")->isHidden());
        }
        QCOMPARE(store().value("plots/bar/invertYAxis").toBool(), true);
        // The legend switch is read back through a separate settings manager, which proves it was
        // stored and not just kept in the panel.
        QCOMPARE(PlotSettingsManager("bar").load().showLegend, false);

        // The new panel takes its switches from the store while it is being built; no load call is
        // made here.
        StackedBarChartDriver again;
        QVERIFY(again.chartWidget()->invertYAxis);
        QVERIFY(!child<QCheckBox>(&again, "showLegendCheck")->isChecked());
        QVERIFY(child<QWidget>(&again, "legendPanel")->isHidden());
    }

    void shared_items_from_grouped_items_data()
    {
        QTest::addColumn<QList<Chart::BarGroup>>("input");
        QTest::addColumn<QStringList>("names");  // "group:item=value" of the result, in order
        QTest::addColumn<QList<QColor>>("colours");

        // The first group is the pattern: its item names and colours are given to the other groups
        // by position.
        Chart::BarGroup first{"F", {{"A", 0.5, Qt::red, true}, {"B", 0.7, Qt::blue, false}}, true};
        // The third item z has no partner in the first group and is dropped. Item x loses its name
        // and its green to "A" and red, but keeps its value 1.
        Chart::BarGroup longer{"G", {{"x", 1, Qt::green, true}, {"y", 2, QColor(), true}, {"z", 3, QColor(), true}}, false};
        // A group with fewer items is not filled up, so H ends with a single item.
        Chart::BarGroup shorter{"H", {{"w", 9, QColor(), false}}, true};
        QTest::newRow("matched by place")
            << QList<Chart::BarGroup>{first, longer, shorter}
            << QStringList{"F:A=0.5", "F:B=0.7", "G:A=1", "G:B=2", "H:A=9"}
            << QList<QColor>{Qt::red, Qt::blue, Qt::red, Qt::blue, Qt::red};
        QTest::newRow("nothing") << QList<Chart::BarGroup>{} << QStringList{} << QList<QColor>{};
    }
    void shared_items_from_grouped_items()
    {
        QFETCH(QList<Chart::BarGroup>, input);
        const Chart::StackedBarPlotData out =
            StackedBarChartDriver::makeSharedItemsPlotDataFromGroupedItems(input, Chart::Grouped);
        QStringList names;
        QList<QColor> colours;
        for (const Chart::BarGroup &g : out.groups)
            for (const Chart::StackItem &item : g.items) {
                // The two-argument arg() replaces both names in one pass, so a percent sign
                // followed by a digit in the group name is not taken for the item's place.
                names << QStringLiteral("%1:%2=%3").arg(g.name, item.name).arg(item.value);
                colours << item.color;
            }
        QTEST(names, "names");
        QTEST(colours, "colours");
        // The three modes of the result read 0 for an empty input too.
        QCOMPARE(QList<int>({out.legendMode, out.valueMode, out.chartMode}), QList<int>({0, 0, 0}));
        // The row without groups has nothing to index, so the checks below would read past the end
        // of the list.
        if (!input.isEmpty()) {
            QCOMPARE(out.groups[1].visible, false);     // the group's own flag
            QCOMPARE(out.groups[0].items[1].visible, false); // the item's own flag
            QCOMPARE(out.groups[2].items[0].visible, false);
        }
    }
};

TOVU_TEST_MAIN(test_stacked_bar_chart_driver)
#include "test_stacked_bar_chart_driver.moc"
