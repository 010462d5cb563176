// Not a test: a user's road to a translucent pair of surfaces and their export, through the
// program's own main window, with a picture of the screen after each step. A project of ten
// waters with results is written by the project writer; the plots window reads its folder and
// plots "water pH" and "alkalinity (carb.)" over pH and ionic strength. With "water pH"
// selected, the opacity slider is dragged to 40 %; then "water pH" is hidden and shown again;
// then the plot is exported as PNG with and without "Transparent PNG background"; then, at full
// opacity, the two are picked the other way round and plotted again in the same panel.
//   xvfb-run -a -s "-screen 0 1280x800x24" surface_trial <picture folder> <name prefix>
// The pictures are <prefix>-opaque.png, -opacity.png, -hidden.png, -replot.png (screen grabs)
// and -export.png, -export-transparent.png (the written files).

#include "dialog_gates_script.h"
#include "tovu_test.h"
#include "widget_support.h"

#include "plots_fixture.h"
#include "plots_window_support.h"
#include "plots_window_start.h"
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

#include <cstdio>

namespace {

void settle(int rounds)
{
    for (int k = 0; k < rounds; ++k) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }
}

// Ten waters over pH 6.5 to 8.8 and ionic strengths of 0.002 to 0.08, their alkalinity rising
// with pH and with their salts.
plots_fixture::project_def ten_waters()
{
    plots_fixture::project_def p;
    p.solutes = plots_fixture::standard_solutes();
    const double pH[10] = {6.5, 7.6, 8.5, 7.9, 7.3, 8.8, 7.7, 8.3, 7.0, 8.0};
    const double I[10] = {0.08, 0.064, 0.048, 0.036, 0.024, 0.016, 0.01, 0.006, 0.004, 0.002};
    for (int k = 0; k < 10; ++k) {
        plots_fixture::water_def w;
        w.name = QStringLiteral("water %1").arg(k + 1);
        w.pH = pH[k];
        w.ionicStrength = I[k];
        w.alkalinity = 1e-3 * (0.5 + 0.8 * (pH[k] - 6.5) + 20 * I[k]);
        w.solutes = {plots_fixture::aq("Ca++", 2e-4, 2e-4, 0.9), plots_fixture::aq("HCO3-", 1e-3, 1e-3, 0.95)};
        p.waters.append(w);
    }
    return p;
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
    if (!plots_fixture::write(examples + QStringLiteral("/waters.jsdb"), ten_waters()))
        return 1;

    dialog_gates_script gates;
    gates.default_answer = 0;
    plots_window::point_updates_nowhere();
    MainWindow main;
    plots_driver *w = plots_window::open_from_main(app, main);
    if (!w)
        return 1;

    // "Open Folders/Files", the file and all its waters.
    auto *tabs = child<QTabWidget>(w, "tabWidget");
    tabs->setCurrentIndex(0);
    gates.openAnswers << examples;
    child<QPushButton>(w, "pushButton_loadFiles")->click();
    plots_window::click(*w, {QStringLiteral("waters.jsdb")});
    for (int k = 1; k <= 10; ++k)
        plots_window::click(*w, {QStringLiteral("waters.jsdb"), QStringLiteral("water %1").arg(k)});
    if (w->stack().size() != 10) {
        std::fprintf(stderr, "%d waters on the stack\n", int(w->stack().size()));
        return 1;
    }
    settle(5);
    tabs->setCurrentIndex(1);

    // Water pH and alkalinity over pH and ionic strength.
    child<QPushButton>(w, "pushButton_surfacePlot")->click();
    QDockWidget *dock = w->lastDock();
    auto *panel = qobject_cast<GraphSurfacePanel *>(dock ? dock->widget() : nullptr);
    if (!panel)
        return 1;
    gates.onDialog = plots_window::pick_water_property(QStringLiteral("water pH"));
    child<QPushButton>(w, "pushButton_setVariableX")->click();
    gates.onDialog = plots_window::pick_water_property(QStringLiteral("ionic strength"));
    child<QPushButton>(w, "pushButton_setVariableY")->click();
    child<QComboBox>(w, "comboBox_category")->setCurrentIndex(page_water);
    plots_window::select_rows(*w, "tableWidget_waterProps",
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
    settle(5);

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

    // At full opacity again, plotted again with the two picked the other way round: the same
    // panel, new surfaces.
    form->controlTabWidget->setCurrentWidget(form->dataTab);
    form->opacitySlider->setValue(100);
    settle(5);
    auto *props = child<QTableWidget>(w, "tableWidget_waterProps");
    props->clearSelection();
    plots_window::select_rows(*w, "tableWidget_waterProps", {QStringLiteral("alkalinity (carb.)")});
    plots_window::select_rows(*w, "tableWidget_waterProps", {QStringLiteral("water pH")});
    child<QPushButton>(w, "pushButton_plot")->click();
    shoot("replot");
    return 0;
}
