// Not a test: a user's road to a translucent pair of surfaces and their export, through the
// program's own main window, with a picture of the screen after each step. Ten waters made from
// the EQ3NR sea water (diluted, at other pH) are speciated with the cmp database and saved as one
// project; the plots window plots "water pH" and "alkalinity (carb.)" over pH and ionic
// strength. With "water pH" selected, the opacity slider is dragged to 40 %; then "water pH" is
// hidden and shown again; then the plot is exported as PNG with and without "Transparent PNG
// background".
//   xvfb-run -a -s "-screen 0 1280x800x24" surface_trial <picture folder> <name prefix>
// The pictures are <prefix>-opaque.png, -opacity.png, -hidden.png (screen grabs) and
// -export.png, -export-transparent.png (the written files).

#include "dialog_gates_script.h"
#include "tovu_test.h"
#include "widget_support.h"

#include "engine/sim0D.h"
#include "foundation/sbatch.h"
#include "plots/plots_driver.h"
#include "plots_window_support.h"
#include "project/jsdbfile_mgr.h"
#include "seawater_case.h"
#include "shell/mainwindow.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "ui_GraphSurfacePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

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

// The sea water and nine waters made from it, speciated and saved as one project.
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
        if (engine.driver(sw.batch, &cb, water))
            return false;
        sw.batch->attach_result(water, engine.results());
    }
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
        std::fprintf(stderr, "usage: surface_trial <picture folder> <name prefix>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QString::fromLocal8Bit(argv[2]);
    const auto shoot = [&](const char *step) {
        settle(20);
        const QString name = out + QLatin1Char('-') + QLatin1String(step) + QStringLiteral(".png");
        QGuiApplication::primaryScreen()->grabWindow(0).save(name);
        std::printf("picture %s\n", qPrintable(name));
    };

    QTemporaryDir dir;
    const QString examples = dir.filePath(QStringLiteral("examples"));
    QDir().mkpath(examples);
    if (!write_project(examples + QStringLiteral("/seawater.jsdb")))
        return 1;

    dialog_gates_script gates;
    gates.default_answer = 0;
    QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
    QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");
    MainWindow main;
    screenshot::prepare(app);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return 1;
    child<QPushButton>(&main, "pushButton_Plots")->click();
    auto *w = main.findChild<plots_driver *>();
    if (!w || !QTest::qWaitForWindowExposed(w))
        return 1;

    // The folder, the file and all its waters.
    auto *tabs = child<QTabWidget>(w, "tabWidget");
    tabs->setCurrentIndex(0);
    gates.openAnswers << examples;
    child<QPushButton>(w, "pushButton_loadFiles")->click();
    auto *tree = child<QTreeWidget>(w, "treeWidget_directory");
    QTreeWidgetItem *file = named_child(tree->topLevelItem(0), QStringLiteral("seawater.jsdb"));
    tree->setCurrentItem(file, 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    for (int k = 0; k < file->childCount(); ++k)
        tree->setCurrentItem(file->child(k), 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    if (w->stack().size() != 10) {
        std::fprintf(stderr, "%d waters on the stack\n", int(w->stack().size()));
        return 1;
    }
    settle();
    tabs->setCurrentIndex(1);

    // Water pH and alkalinity over pH and ionic strength.
    child<QPushButton>(w, "pushButton_surfacePlot")->click();
    QDockWidget *dock = w->lastDock();
    auto *panel = qobject_cast<GraphSurfacePanel *>(dock ? dock->widget() : nullptr);
    if (!panel)
        return 1;
    gates.onDialog = pick_water_property(QStringLiteral("water pH"));
    child<QPushButton>(w, "pushButton_setVariableX")->click();
    gates.onDialog = pick_water_property(QStringLiteral("ionic strength"));
    child<QPushButton>(w, "pushButton_setVariableY")->click();
    child<QComboBox>(w, "comboBox_category")->setCurrentIndex(page_water);
    select_rows(child<QTableWidget>(w, "tableWidget_waterProps"),
                {QStringLiteral("water pH"), QStringLiteral("alkalinity (carb.)")});
    child<QPushButton>(w, "pushButton_plot")->click();
    if (!gates.boxes.isEmpty()) {
        std::fprintf(stderr, "notices: %s\n", qPrintable(gates.texts().join("; ")));
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(dock))
        return 1;
    dock->raise();
    Ui_GraphSurfacePanel *form = panel->form();
    form->horizontalRotationSlider->setValue(-35);
    form->verticalRotationSlider->setValue(25);
    shoot("opaque");

    // "water pH" selected, the slider dragged down to 40 %.
    form->resultSetComboBox->setCurrentIndex(0);
    for (int percent = 99; percent >= 40; --percent) {
        form->opacitySlider->setValue(percent);
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
    shoot("opacity");
    form->surfaceVisibleCheckBox->setChecked(false);
    shoot("hidden");
    form->surfaceVisibleCheckBox->setChecked(true);
    settle();

    // The Plot tab's export, as PNG, opaque and transparent.
    form->controlTabWidget->setCurrentWidget(form->appearanceTab);
    form->exportFormatComboBox->setCurrentIndex(0);
    form->imageScaleLineEdit->setText(QStringLiteral("1.0"));
    for (const bool transparent : {false, true}) {
        form->transparentPngCheckBox->setChecked(transparent);
        const QString name = out + (transparent ? QStringLiteral("-export-transparent") : QStringLiteral("-export"));
        gates.saveAnswers << name;
        form->exportPushButton->click();
        std::printf("picture %s.png\n", qPrintable(name));
    }
    if (!gates.boxes.isEmpty()) {
        std::fprintf(stderr, "notices: %s\n", qPrintable(gates.texts().join("; ")));
        return 1;
    }
    return 0;
}
