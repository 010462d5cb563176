// Not a test: the picture of the plots window for the README. The major-ion sea water of the
// EQ3NR case swmaj is speciated with the cmp database, saved as a project in an "examples"
// folder, picked in the browser, and its major ions are drawn on a radar chart as log10
// molalities. The window and the chart dock are saved side by side.
//   xvfb-run -a -s "-screen 0 1920x1080x24" plots_window_shot doc/plots-window.png

#include "tovu_test.h"
#include "widget_support.h"

#include "plots_driver.h"
#include "sbatch.h"
#include "seawater_case.h"
#include "sim0D.h"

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

namespace {

QTreeWidgetItem *named_child(QTreeWidgetItem *parent, const QString &name)
{
    for (int k = 0; parent && k < parent->childCount(); ++k) {
        if (parent->child(k)->text(0) == name)
            return parent->child(k);
    }
    qFatal("no tree item %s", qPrintable(name));
}

void settle()
{
    for (int k = 0; k < 5; ++k) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    screenshot::prepare(app);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    if (argc < 2) {
        qWarning("usage: plots_window_shot <output.png>");
        return 2;
    }

    // The sea water, speciated.
    seawater_case::seawater sw;
    if (!sw.setup(QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db"),
                  QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i"), 25.0, 1.02336)) {
        qWarning("%s", qPrintable(sw.problem));
        return 1;
    }
    sim0D engine;
    one_chargeBalance_setup cb;
    if (engine.driver(sw.batch.get(), &cb, sw.water)) {
        qWarning("the sea water did not converge");
        return 1;
    }
    sw.batch->attach_result(sw.water, engine.results());
    sw.water->name = QStringLiteral("sea water");

    // Saved as a project of the examples folder; the batch's lists point at the case's records.
    QTemporaryDir dir;
    const QString examples = dir.filePath(QStringLiteral("examples"));
    QDir().mkpath(examples);
    {
        sbatch batch;
        sim_data *sd = batch.sdata;
        batch.simData_init(sd);
        sd->file = examples + QStringLiteral("/seawater.jsdb");
        sd->dbtype = eq36_96_cmp;
        sd->elements = sw.batch->elements;
        sd->solutes = sw.batch->solutes;
        sd->rxnsAq = sw.batch->rxnsAq;
        sd->waters = {sw.water};
        sd->nameH = sw.batch->nameH;
        sd->nameO = sw.batch->nameO;
        sd->nameHplus = sw.batch->nameHplus;
        sd->nameOHminus = sw.batch->nameOHminus;
        sd->nameH2O = sw.batch->nameH2O;
        if (jsdbfile_mgr::jsdbfile_json_save(&batch) != 0)
            return 1;
    }

    plots_driver w;
    w.move(20, 20);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    w.load_files(examples);
    auto *tree = child<QTreeWidget>(&w, "treeWidget_directory");
    auto *tabs = child<QTabWidget>(&w, "tabWidget");
    tabs->setCurrentIndex(0);
    const auto pick = [tree](QTreeWidgetItem *it) {
        tree->setCurrentItem(it, 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    };
    QTreeWidgetItem *file = named_child(tree->topLevelItem(0), QStringLiteral("seawater.jsdb"));
    pick(file);
    pick(named_child(file, QStringLiteral("sea water")));
    if (w.stack().size() != 1)
        return 1;
    settle();
    tabs->setCurrentIndex(1);

    child<QComboBox>(&w, "comboBox_category")->setCurrentIndex(page_solutes);
    auto *solutes = child<QTableWidget>(&w, "tableWidget_solutes");
    const QStringList ions{"Na+", "Mg++", "Ca++", "K+", "Cl-", "SO4--", "HCO3-"};
    for (const QString &ion : ions) {
        for (int r = 0; r < solutes->rowCount(); ++r) {
            if (solutes->item(r, 0)->text() == ion)
                solutes->item(r, 0)->setSelected(true);
        }
    }
    if (w.selectedSolutes().size() != ions.size())
        return 1;

    child<QPushButton>(&w, "pushButton_radarChart")->click();
    child<QCheckBox>(&w, "checkBox_axisX_log")->setChecked(true);
    child<QPushButton>(&w, "pushButton_plot")->click();
    RadarChartDriver *radar = w.lastRadar();
    child<QLineEdit>(radar, "lineEdit_title")->setText(QStringLiteral("Sea water (swmaj)"));
    child<QLineEdit>(radar, "lineEdit_subTitle")->setText(QStringLiteral("major ions, log10 molality"));
    QDockWidget *dock = w.lastDock();
    dock->move(w.frameGeometry().right() + 10, 20);
    if (!QTest::qWaitForWindowExposed(dock))
        return 1;
    settle();

    const QImage shot = screenshot::side_by_side(w.grab(), dock->grab(), 12, QColor(70, 70, 70));
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
