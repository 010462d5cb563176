// Not a test: the README's pictures of the plots window, taken from the program's own main
// window. The major-ion sea water of the EQ3NR case swmaj and nine waters made from it (diluted,
// at other pH) are speciated with the cmp database and saved as one project in an "examples"
// folder. Plots on the main window opens the plots window; the folder is chosen with
// "Open Folders/Files", and:
//   - the sea water's major ions go on a radar chart as log10 molalities (plots-window.png:
//     the window and the chart dock side by side);
//   - log a(Ca++) of the ten waters becomes a surface over pH and ionic strength
//     (surface-plot.png, the surface dock).
// With a third argument, the scatter and stacked bar charts of the ten waters are saved in that
// folder too, for looking at.
//   xvfb-run -a -s "-screen 0 1920x1080x24" plots_window_shot plots-window.png surface-plot.png [folder]

#include "dialog_gates_script.h"
#include "tovu_test.h"
#include "widget_support.h"

#include "surface3d/GraphCapture.h"
#include "surface3d/GraphSurfacePanel.h"
#include "shell/mainwindow.h"
#include "plots/plots_driver.h"
#include "plots_window_support.h"
#include "plots_window_start.h"
#include "foundation/sbatch.h"
#include "seawater_case.h"
#include "engine/sim0D.h"
#include "ui_GraphSurfacePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using plots_window::pick_water_property;

namespace {

QTreeWidgetItem *named_child(QTreeWidgetItem *parent, const QString &name)
{
    for (int k = 0; parent && k < parent->childCount(); ++k) {
        if (parent->child(k)->text(0) == name)
            return parent->child(k);
    }
    qFatal("no tree item %s", qPrintable(name));
}

void settle(int rounds = 5)
{
    for (int k = 0; k < rounds; ++k) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }
}

void select_rows(QTableWidget *table, const QStringList &texts)
{
    table->clearSelection();
    for (const QString &text : texts) {
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == text)
                table->item(r, 0)->setSelected(true);
        }
    }
}


// The sea water and nine waters made from it: diluted by f and at another pH, so that pH and
// ionic strength vary apart. Speciated and saved as one project; false on any failure.
bool write_project(const QString &path)
{
    seawater_case::seawater sw;
    if (!sw.setup(QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db"),
                  QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i"), 25.0, 1.02336)) {
        qWarning("%s", qPrintable(sw.problem));
        return false;
    }
    sw.water->name = QStringLiteral("sea water");
    QHash<QString, double> totals;
    for (const one_elementComp *c : sw.water->composition)
        totals.insert(c->element, c->molal);
    const double dilution[9] = {0.8, 0.6, 0.45, 0.3, 0.2, 0.12, 0.07, 0.04, 0.02};
    const double pH[9] = {7.6, 8.5, 7.9, 7.3, 8.8, 7.7, 8.3, 7.0, 8.0};
    for (int k = 0; k < 9; ++k) {
        QHash<QString, double> diluted = totals;
        for (auto it = diluted.begin(); it != diluted.end(); ++it)
            it.value() *= dilution[k];
        if (!sw.wc.add_water(diluted, pH[k], 25.0, 1.0 + 0.0234 * dilution[k],
                             QStringLiteral("sea water x%1").arg(dilution[k]))) {
            qWarning("%s", qPrintable(sw.problem));
            return false;
        }
    }
    for (one_water *water : sw.batch->waters) {
        sim0D engine;
        one_chargeBalance_setup cb;
        if (engine.driver(sw.batch, &cb, water)) {
            qWarning("%s did not converge", qPrintable(water->name));
            return false;
        }
        sw.batch->attach_result(water, engine.results());
    }

    // The batch's lists point at the case's records.
    sbatch batch;
    sim_data *sd = batch.sdata;
    batch.simData_init(sd);
    sd->file = path;
    sd->dbtype = eq36_96_cmp;
    sd->elements = sw.batch->elements;
    sd->solutes = sw.batch->solutes;
    sd->rxnsAq = sw.batch->rxnsAq;
    sd->waters = sw.batch->waters;
    sd->nameH = sw.batch->nameH;
    sd->nameO = sw.batch->nameO;
    sd->nameHplus = sw.batch->nameHplus;
    sd->nameOHminus = sw.batch->nameOHminus;
    sd->nameH2O = sw.batch->nameH2O;
    const bool saved = jsdbfile_mgr::jsdbfile_json_save(&batch) == 0;
    // The records stay the case's.
    sd->elements.clear();
    sd->solutes.clear();
    sd->rxnsAq.clear();
    sd->waters.clear();
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    if (argc < 3) {
        qWarning("usage: plots_window_shot <plots-window.png> <surface-plot.png> [folder]");
        return 2;
    }
    const QString others = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    QTemporaryDir dir;
    const QString examples = dir.filePath(QStringLiteral("examples"));
    QDir().mkpath(examples);
    if (!write_project(examples + QStringLiteral("/seawater.jsdb")))
        return 1;

    dialog_gates_script gates;
    gates.default_answer = 0;
    plots_window::point_updates_nowhere();
    MainWindow main;
    plots_driver *w = plots_window::open_from_main(app, main);
    if (!w)
        return 1;
    w->move(20, 20);

    // Open Folders/Files, the examples folder, the file and the sea water.
    auto *tabs = child<QTabWidget>(w, "tabWidget");
    tabs->setCurrentIndex(0);
    gates.openAnswers << examples;
    child<QPushButton>(w, "pushButton_loadFiles")->click();
    auto *tree = child<QTreeWidget>(w, "treeWidget_directory");
    const auto pick = [tree](QTreeWidgetItem *it) {
        tree->setCurrentItem(it, 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    };
    QTreeWidgetItem *file = named_child(tree->topLevelItem(0), QStringLiteral("seawater.jsdb"));
    pick(file);
    pick(named_child(file, QStringLiteral("sea water")));
    if (w->stack().size() != 1)
        return 1;
    settle();
    tabs->setCurrentIndex(1);

    // Radar of the major ions.
    child<QComboBox>(w, "comboBox_category")->setCurrentIndex(page_solutes);
    auto *solutes = child<QTableWidget>(w, "tableWidget_solutes");
    const QStringList ions{"Na+", "Mg++", "Ca++", "K+", "Cl-", "SO4--", "HCO3-"};
    select_rows(solutes, ions);
    if (w->selectedSolutes().size() != ions.size())
        return 1;
    child<QPushButton>(w, "pushButton_radarChart")->click();
    child<QCheckBox>(w, "checkBox_axisX_log")->setChecked(true);
    child<QPushButton>(w, "pushButton_plot")->click();
    RadarChartDriver *radar = w->lastRadar();
    child<QLineEdit>(radar, "lineEdit_title")->setText(QStringLiteral("Sea water (swmaj)"));
    child<QLineEdit>(radar, "lineEdit_subTitle")->setText(QStringLiteral("major ions, log10 molality"));
    QDockWidget *dock = w->lastDock();
    dock->move(w->frameGeometry().right() + 10, 20);
    if (!QTest::qWaitForWindowExposed(dock))
        return 1;
    settle();
    const QImage shot = screenshot::side_by_side(w->grab(), dock->grab(), 12, QColor(70, 70, 70));
    if (!shot.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    child<QCheckBox>(w, "checkBox_axisX_log")->setChecked(false);

    // All ten waters on the stack.
    tabs->setCurrentIndex(0);
    for (int k = 0; k < file->childCount(); ++k) {
        if (!file->child(k)->isSelected())
            pick(file->child(k));
    }
    if (w->stack().size() != 10)
        return 1;
    settle();
    tabs->setCurrentIndex(1);

    if (!others.isEmpty()) {
        // pH against ionic strength, and the major cations stacked per water.
        child<QPushButton>(w, "pushButton_xyPlot")->click();
        gates.onDialog = pick_water_property(QStringLiteral("ionic strength"));
        child<QPushButton>(w, "pushButton_setVariableX")->click();
        child<QComboBox>(w, "comboBox_category")->setCurrentIndex(page_water);
        select_rows(child<QTableWidget>(w, "tableWidget_waterProps"), {QStringLiteral("water pH")});
        child<QPushButton>(w, "pushButton_plot")->click();
        settle();
        w->lastDock()->grab().save(others + QStringLiteral("/scatter.png"));
        child<QPushButton>(w, "pushButton_stackedBarChart")->click();
        child<QComboBox>(w, "comboBox_category")->setCurrentIndex(page_solutes);
        select_rows(solutes, {QStringLiteral("Na+"), QStringLiteral("Mg++"), QStringLiteral("Ca++"),
                              QStringLiteral("K+")});
        child<QPushButton>(w, "pushButton_plot")->click();
        settle();
        w->lastDock()->grab().save(others + QStringLiteral("/stacked-bar.png"));
    }

    // log a(Ca++) over pH and ionic strength.
    child<QPushButton>(w, "pushButton_surfacePlot")->click();
    auto *panel = qobject_cast<GraphSurfacePanel *>(w->lastDock() ? w->lastDock()->widget() : nullptr);
    if (!panel) {
        qWarning("no surface panel: %s", qPrintable(gates.texts().join("; ")));
        return 1;
    }
    gates.onDialog = pick_water_property(QStringLiteral("water pH"));
    child<QPushButton>(w, "pushButton_setVariableX")->click();
    gates.onDialog = pick_water_property(QStringLiteral("ionic strength"));
    child<QPushButton>(w, "pushButton_setVariableY")->click();
    child<QComboBox>(w, "comboBox_category")->setCurrentIndex(page_solutes);
    child<QComboBox>(w, "comboBox_solutesType")->setCurrentIndex(2);
    select_rows(solutes, {QStringLiteral("Ca++")});
    child<QCheckBox>(w, "checkBox_axisZ_log")->setChecked(true);
    child<QLineEdit>(w, "lineEdit_nxSurface")->setText(QStringLiteral("40"));
    child<QLineEdit>(w, "lineEdit_nySurface")->setText(QStringLiteral("40"));
    child<QPushButton>(w, "pushButton_plot")->click();
    if (!gates.boxes.isEmpty()) {
        qWarning("notices: %s", qPrintable(gates.texts().join("; ")));
        return 1;
    }
    QDockWidget *surfaceDock = w->lastDock();
    surfaceDock->move(40, 40);
    if (!QTest::qWaitForWindowExposed(surfaceDock))
        return 1;
    // Turned a little, as a user would, so the surface shows its relief.
    panel->form()->horizontalRotationSlider->setValue(-35);
    panel->form()->verticalRotationSlider->setValue(25);
    panel->form()->zoomSlider->setValue(115);
    settle(30);
    return GraphCapture::grab(panel).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
