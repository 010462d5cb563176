// The plots window as the program opens it, with its surface panels from the 3-D surface plots.
// Under Xvfb with Mesa a surface is drawn from result files; on the offscreen platform the same
// program checks that the surface button says why it opens nothing.

#include "surface3d/GraphCapture.h"
#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "surface3d/GraphSurfaceWidget.h"
#include "surface3d/SurfaceScene.h"
#include "dialog_gates_script.h"
#include "hue_share.h"
#include "shell/mainwindow.h"
#include "mesa_drivers.h"
#include "plots/plots_window_support.h"
#include "shell/plots_surface_provider.h"
#include "plots/surface_config.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

using namespace plots_window;

namespace {

// Ten waters scattered over pH and ionic strength; the Ca++ activity is a plane over both.
plots_fixture::project_def ten_waters()
{
    plots_fixture::project_def p;
    p.solutes = plots_fixture::standard_solutes();
    for (int k = 0; k < 10; ++k) {
        plots_fixture::water_def w;
        w.name = QString("w%1").arg(k + 1, 2, 10, QChar('0'));
        w.pH = 7.0 + 0.1 * k;
        w.ionicStrength = 0.01 * ((k * 7) % 10 + 1);
        const double m = 1e-3 * (1.0 + 0.5 * k + 20 * w.ionicStrength);
        w.solutes = {plots_fixture::aq("Ca++", m, m, 0.5), plots_fixture::aq("Cl-", 2 * m, 2 * m, 0.9)};
        p.waters << w;
    }
    return p;
}


plots_driver *plots_window_of(MainWindow &w)
{
    w.on_pushButton_Plots_clicked();
    return w.findChild<plots_driver *>();
}

} // namespace

class test_plots_surface : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;
    bool graph = false;

private slots:
    void initTestCase()
    {
        root = tmp.filePath("projects");
        QVERIFY(plots_fixture::write(root + "/ten.jsdb", ten_waters()));
        graph = SurfaceScene::openGLAvailable();
        qDebug() << "platform" << QGuiApplication::platformName() << "graph" << graph;
    }

    void init()
    {
        QSettings().clear();
        QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
        QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");
    }

    // Surfaces of different extents come back on one grid over both, ready for the plots window;
    // one that cannot be gridded comes back empty and the window leaves it out.
    void grids_share_one_box()
    {
        plots_surface::provider provider;
        GraphIrregularSurfaceData low{"low", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}};
        GraphIrregularSurfaceData high{"high", {{2, 1, 1}, {3, 1, 2}, {2, 3, 3}, {3, 3, 5}}};
        GraphIrregularSurfaceData line{"line", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}};
        const QList<GraphPlotData> grids = provider.gridSets({low, line, high}, 4, 5);
        QCOMPARE(grids.size(), 3);
        QVERIFY(grids[1].z.isEmpty());
        for (int k : {0, 2}) {
            QCOMPARE(grids[k].nx, 4);
            QCOMPARE(grids[k].ny, 5);
            QCOMPARE(grids[k].x.first(), 0.0);
            QCOMPARE(grids[k].x.last(), 3.0);
            QCOMPARE(grids[k].y.last(), 3.0);
            QCOMPARE(grids[k].z.size(), 1);
            QCOMPARE(grids[k].z.first().size(), 20);
        }
        QCOMPARE(grids[0].names, QList<QString>{"low"});
        QCOMPARE(grids[2].x, grids[0].x);
        QCOMPARE(grids[2].y, grids[0].y);
        // The corner (3, 3) of "high" is a sample of it.
        QCOMPARE(grids[2].z.first().last(), 5.0);

        const surface_config::gridded g = surface_config::grid_surfaces({low, line, high}, grids);
        QCOMPARE(g.data.names, (QList<QString>{"low", "high"}));
        QCOMPARE(g.dropped, QList<QString>{"line"});
        QCOMPARE(g.data.overlays.size(), 2);
        QCOMPARE(g.data.overlays[1].surfaceIndex, 1);

        // The grid cap of the plots window is the gridding's own.
        const GraphPlotData big = provider.delaunayLinear(low, 5000, 3);
        QCOMPARE(big.nx, GraphGridGenerator::maxGridSize);
        QCOMPARE(big.z.first().size(), qsizetype(GraphGridGenerator::maxGridSize) * 3);
    }

    // Plots opens the real window, once; later uses show the same window again.
    void plots_opens_the_plots_window()
    {
        dialog_gates_script gates;
        MainWindow w;
        plots_driver *plots = plots_window_of(w);
        QVERIFY(plots);
        QVERIFY(plots->isVisible() && plots->isWindow());
        QVERIFY(plots->findChild<QTreeWidget *>("treeWidget_directory"));
        plots->close();
        QVERIFY(!plots->isVisible());
        QCOMPARE(plots_window_of(w), plots);
        QVERIFY(plots->isVisible());
        QCOMPARE(w.findChildren<plots_driver *>().size(), 1);
        QVERIFY(gates.boxes.isEmpty());
    }

    // Ten waters read from their file, log a(Ca++) over pH and ionic strength, drawn.
    void surface_from_result_files()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        dialog_gates_script gates;
        MainWindow w;
        plots_driver *plots = plots_window_of(w);
        QVERIFY(surface_link::provider::current());
        QStringList waters;
        for (int k = 1; k <= 10; ++k)
            waters << QString("w%1").arg(k, 2, 10, QChar('0'));
        plots->load_files(root);
        click(*plots, {"ten.jsdb"});
        for (const QString &name : waters)
            click(*plots, {"ten.jsdb", name});
        QCOMPARE(plots->stack().size(), 10);
        enter_variables(*plots);

        button(*plots, "pushButton_surfacePlot")->click();
        QCOMPARE(plots->docks().size(), 1);
        auto *panel = qobject_cast<GraphSurfacePanel *>(plots->docks()[0].dock->widget());
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel->window()));
        gates.onDialog = pick_water_property("water pH");
        button(*plots, "pushButton_setVariableX")->click();
        gates.onDialog = pick_water_property("ionic strength");
        button(*plots, "pushButton_setVariableY")->click();
        child<QComboBox>(plots, "comboBox_category")->setCurrentIndex(1);
        child<QComboBox>(plots, "comboBox_solutesType")->setCurrentIndex(2);
        select_rows(*plots, "tableWidget_solutes", {"Ca++"});
        child<QCheckBox>(plots, "checkBox_axisZ_log")->setChecked(true);
        child<QLineEdit>(plots, "lineEdit_nxSurface")->setText("30");

        button(*plots, "pushButton_plot")->click();
        QVERIFY2(gates.boxes.isEmpty(), qPrintable(gates.texts().join('\n')));
        const GraphSurfaceDriver *driver = panel->driver();
        const GraphPlotData &data = driver->currentData();
        QCOMPARE(data.names, QList<QString>{"Ca++"});
        QCOMPARE(data.nx, 30);
        QCOMPARE(data.ny, 20);
        QVERIFY(graphGridUsable(data, 0));
        QCOMPARE(data.x.first(), 7.0);
        QCOMPARE(data.x.last(), 7.9);
        QCOMPARE(data.y.first(), 0.01);
        QCOMPARE(data.y.last(), 0.1);
        QCOMPARE(data.overlays.size(), 1);
        QCOMPARE(data.overlays[0].points.size(), 10);
        // The first water's sample, a = γ·m in the file, logged.
        QCOMPARE(data.overlays[0].points[0].z, std::log10(0.5 * 1.2e-3));
        QCOMPARE(driver->currentFrame().title, QString("Scattered Data Surface"));
        QCOMPARE(driver->currentStyle().surfaceStyles.size(), 1);
        QVERIFY(driver->renderer()->hasGraph());
        QCOMPARE(driver->renderer()->surfaceSeries().size(), 1);
        QTest::qWait(300);
        keepDriversLoaded();
        // Drawn in the surface's colour (the first of the "Mixed Series" theme).
        const QImage shown = GraphCapture::grab(driver->contentWidget());
        QVERIFY2(shareOfHue(shown, QColor(52, 152, 219)) > 0.05,
                 qPrintable(QString::number(shareOfHue(shown, QColor(52, 152, 219)))));

        // Its Close button takes the dock out of the window's list.
        QMetaObject::invokeMethod(panel, "closePanel");
        QVERIFY(plots->docks().isEmpty());
    }

    // Without OpenGL the program installs no surface provider: the button says why.
    void without_opengl_surfaces_say_why()
    {
        if (graph)
            QSKIP("this display has OpenGL");
        dialog_gates_script gates;
        MainWindow w;
        plots_driver *plots = plots_window_of(w);
        QVERIFY(!surface_link::provider::current());
        button(*plots, "pushButton_surfacePlot")->click();
        QVERIFY(plots->docks().isEmpty());
        QCOMPARE(gates.texts(), QStringList{plots_driver::no_surface_notice()});
    }
};

TOVU_TEST_MAIN(test_plots_surface)
#include "test_plots_surface.moc"
