// End to end: a folder of result files, waters stacked in the browser, variables chosen, and
// the chart panels' own data copies checked against the values in the files.

#include "charts2d/PlotDataText.h"
#include "charts2d/PlotExportControls.h"
#include "dialog_gates_script.h"
#include "plots_window_support.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>

using namespace plots_window;

namespace {

// Ten waters whose pH rises with their ionic strength.
plots_fixture::project_def series_project()
{
    // For k = 0 this gives w01 with pH 7.0 and ionic strength 0.01, for k = 9 w10 with 7.9 and
    // 0.1. The two-digit names keep their order when sorted as text, and the tests build the same
    // names and values again from k.
    plots_fixture::project_def p;
    p.solutes = plots_fixture::standard_solutes();
    for (int k = 0; k < 10; ++k) {
        plots_fixture::water_def w;
        w.name = QString("w%1").arg(k + 1, 2, 10, QChar('0'));
        w.pH = 7.0 + 0.1 * k;
        w.ionicStrength = 0.01 * (k + 1);
        w.solutes = {plots_fixture::aq("Cl-", 0.01 * (k + 1), 0.01 * (k + 1), 0.9)};
        p.waters << w;
    }
    return p;
}

} // namespace

// The tests take the user's path in order: load the folder, click down to the waters, enter the
// variables, select rows, open a chart, generate. What the panel then holds is compared with the
// numbers written to the files.
class test_plots_end_to_end : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;

private slots:
    void initTestCase()
    {
        root = tmp.filePath("projects");
        QVERIFY(write_folder(root));
        QVERIFY(plots_fixture::write(root + "/series/ten.jsdb", series_project()));
    }
    void init() { clear_store(); }

    // Ca++ and Cl- as activities of the sea water, on a radar, copied as the panel's data.
    void radar_of_activities()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "sea"});
        enter_variables(w);
        // The lists are set by position, so reordering their entries would quietly select another
        // quantity and show up only as wrong numbers below.
        child<QComboBox>(&w, "comboBox_category")->setCurrentIndex(1);
        child<QComboBox>(&w, "comboBox_solutesType")->setCurrentIndex(2);
        select_rows(w, "tableWidget_solutes", {"Ca++"});
        select_rows(w, "tableWidget_solutes", {"Cl-"});
        button(w, "pushButton_radarChart")->click();
        button(w, "pushButton_plot")->click();

        w.lastRadar()->exportControls()->copyData();
        // One line per water and one column per solute, in the order chosen. The 1 stands in the
        // Visible column.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Name\tVisible\tCa++\tCl-\n"
                                                              "coast:sea\t1\t0.00249268\t0.3206\n"));

        // The logarithm is taken on sets built afresh: twice gives the same chart.
        child<QCheckBox>(&w, "checkBox_axisX_log")->setChecked(true);
        button(w, "pushButton_plot")->click();
        // A copy, so the second plot can't change it. log10(0.3206) is about -0.494, and a
        // logarithm taken again on that would give no number, so reused sets would show up here.
        const QList<double> once = w.lastRadar()->chartWidget()->series()[0].values;
        button(w, "pushButton_plot")->click();
        QCOMPARE(w.lastRadar()->chartWidget()->series()[0].values, once);
        QCOMPARE(once[1], std::log10(0.3206));
    }

    void scatter_of_pH_against_ionic_strength()
    {
        dialog_gates_script gates;
        plots_driver w;
        w.load_files(root);
        click(w, {"series"});
        click(w, {"series", "ten.jsdb"});
        for (int k = 1; k <= 10; ++k)
            click(w, {"series", "ten.jsdb", QString("w%1").arg(k, 2, 10, QChar('0'))});
        QCOMPARE(w.stack().size(), 10);
        enter_variables(w);
        select_rows(w, "tableWidget_waterProps", {"water pH"});
        button(w, "pushButton_xyPlot")->click();

        // Without an X variable nothing is plotted.
        const qsizetype demoPoints = w.lastScatter()->points().size();
        button(w, "pushButton_plot")->click();
        QCOMPARE(gates.texts(), QStringList{"X axis variable not selected"});
        // A new scatter panel may already hold points of its own, so the check is that their
        // number is unchanged, not that it is zero.
        QCOMPARE(w.lastScatter()->points().size(), demoPoints);

        // Plays the user in the variable dialog: row 3 is chosen and Select pressed.
        // setCurrentCell() doesn't emit itemClicked, so the signal is sent by hand. The dialog's
        // own result is returned, so the caller sees whether it was accepted.
        gates.onDialog = [](QDialog *d) {
            auto *t = child<QTableWidget>(d, "tableWidget_variables");
            t->setCurrentCell(3, 0);
            emit t->itemClicked(t->item(3, 0));
            child<QPushButton>(d, "pushButton_select")->click();
            return d->result();
        };
        button(w, "pushButton_setVariableX")->click();
        QCOMPARE(w.axisX().name, QString("ionic strength"));
        button(w, "pushButton_plot")->click();

        // The pointer stays good for the rest of the test, because each later plot refills this
        // panel and opens no new one.
        const ScatterPlotDriver *panel = w.lastScatter();
        QCOMPARE(panel->series().size(), 1);
        QCOMPARE(panel->series()[0].name, QString("water pH"));
        QString expected = "series\tx\ty\n";
        // Uses the same expressions as series_project(), with six significant digits: the first
        // line reads 0.01 and 7, the last 0.1 and 7.9.
        for (int k = 0; k < 10; ++k)
            expected += QString("water pH\t%1\t%2\n").arg(0.01 * (k + 1), 0, 'g', 6).arg(7.0 + 0.1 * k, 0, 'g', 6);
        QCOMPARE(PlotDataText::scatter(panel->series(), panel->points()), expected);

        // Split by source file: one file gives one series, named with its number.
        child<QCheckBox>(&w, "checkBox_splitFiles")->setChecked(true);
        child<QCheckBox>(&w, "checkBox_axisX_log")->setChecked(true);
        button(w, "pushButton_plot")->click();
        QCOMPARE(panel->series()[0].name, QString("water pH(0)"));
        // Point 9 is w10 with ionic strength 0.1, so its x becomes -1.
        QCOMPARE(panel->points()[9].x, std::log10(0.1));
    }

    void grouped_bars_of_two_waters()
    {
        plots_driver w;
        w.load_files(root);
        click(w, {"coast.jsdb"});
        click(w, {"coast.jsdb", "sea"});
        click(w, {"coast.jsdb", "river"});
        enter_variables(w);
        child<QComboBox>(&w, "comboBox_category")->setCurrentIndex(2);
        child<QComboBox>(&w, "comboBox_solidsType")->setCurrentIndex(1);
        // Both solids are selected in one call, and their order here is the order of the bars
        // within each group.
        select_rows(w, "tableWidget_solids", {"Calcite", "Halite"});
        button(w, "pushButton_stackedBarChart")->click();
        button(w, "pushButton_plot")->click();
        const QList<StackedBarChartWidget::BarGroup> &groups = w.lastBar()->plotGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].name, QString("coast:sea"));
        QCOMPARE(groups[1].items[0].name, QString("Calcite"));
        QCOMPARE(groups[1].items[0].value, 1.9);
        // A solid with the value zero keeps its place in the group, so item 1 is Halite for both
        // waters and one legend can serve them all.
        QCOMPARE(groups[1].items[1].value, 0.0);
        // The enum values are cast to int because QCOMPARE takes two values of the same type.
        QCOMPARE(w.lastBar()->plotLegendMode(), int(StackedBarChartWidget::SharedItems));
        QCOMPARE(w.lastBar()->chartWidget()->chartMode, int(StackedBarChartWidget::Grouped));
    }
};

TOVU_TEST_MAIN(test_plots_end_to_end)
#include "test_plots_end_to_end.moc"
