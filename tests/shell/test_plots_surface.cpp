// The plots window as the program opens it, with its surface panels from the 3-D surface plots.
// Under Xvfb with Mesa a surface is drawn from result files; on the offscreen platform the same
// program checks that the surface button says why it opens nothing.

#include "GraphCapture.h"
#include "GraphGridGenerator.h"
#include "GraphSurfaceDriver.h"
#include "GraphSurfacePanel.h"
#include "GraphSurfaceWidget.h"
#include "SurfaceScene.h"
#include "dialog_gates_script.h"
#include "hue_share.h"
#include "mainwindow.h"
#include "mesa_drivers.h"
#include "plots/plots_window_support.h"
#include "plots_surface_provider.h"
#include "surface_config.h"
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

    // Every field crosses to the surface plot's records with its own value, and back.
    void records_cross_field_by_field()
    {
        surface_link::PlotFrame f;
        f.title = "t";
        f.subtitle = "s";
        f.titleSize = 21;
        f.subtitleSize = 22;
        f.axisLabelSize = 23;
        f.tickLabelSize = 24;
        f.legendSize = 25;
        f.gridShown = false;
        f.yAxis = {"pH", "-", false, false, false, -2.5, 7.5, 9, 3, 2, true};
        const GraphPlotFrame gf = plots_surface::to_graph(f);
        QCOMPARE(gf.title, QString("t"));
        QCOMPARE(gf.subtitle, QString("s"));
        QCOMPARE((QList<int>{gf.titleFontSize, gf.subtitleFontSize, gf.axisLabelFontSize, gf.tickLabelFontSize,
                             gf.legendFontSize}),
                 (QList<int>{21, 22, 23, 24, 25}));
        QVERIFY(!gf.showGrid);
        const GraphAxisSettings &a = gf.yAxis;
        QCOMPARE(a.title, QString("pH"));
        QCOMPARE(a.unit, QString("-"));
        QVERIFY(!a.titleVisible && !a.labelsVisible && !a.autoRange && a.reversed);
        QCOMPARE(a.min, -2.5);
        QCOMPARE(a.max, 7.5);
        QCOMPARE((QList<int>{a.segments, a.decimals, a.notation}), (QList<int>{9, 3, 2}));
        QVERIFY(gf.xAxis.autoRange && gf.zAxis.titleVisible);

        surface_link::PlotStyle s;
        s.leadInt = 3;
        s.leadScale = 2.5;
        s.colorTheme = 5;
        s.themeOnSelectedOnly = true;
        s.selectedSurface = 1;
        s.surfaceStyles = {{0, true, 0, 1, 1.0, Qt::red, 0}, {4, false, 2, 3, 0.25, Qt::blue, 1}};
        s.pointStyles = {{false, 0.07, Qt::green, 6}};
        s.midInt1 = 11;
        s.midInt2 = 12;
        s.midReal1 = 1.5;
        s.midReal2 = -1.5;
        s.midFlag1 = false;
        s.midFlag2 = true;
        s.projection = 1;
        s.cameraZoom = 250;
        s.cameraRotationH = -40;
        s.cameraRotationV = 60;
        s.backgroundVisible = false;
        s.shadowQuality = 5;
        s.selectionMode = 3;
        s.themePreset = 6;
        s.legendShown = false;
        const GraphPlotStyle gs = plots_surface::to_graph(s);
        QCOMPARE((QList<int>{gs.tag, gs.colorTheme, gs.selectedSurface, gs.carriedInt1, gs.carriedInt2, gs.projection,
                             gs.shadowQuality, gs.selectionMode, gs.themePreset}),
                 (QList<int>{3, 5, 1, 11, 12, 1, 5, 3, 6}));
        QCOMPARE((QList<double>{gs.factor, gs.carriedDouble1, gs.carriedDouble2, gs.zoom, gs.horizontalRotation,
                                gs.verticalRotation}),
                 (QList<double>{2.5, 1.5, -1.5, 250, -40, 60}));
        QVERIFY(gs.colorThemeSelectedOnly && !gs.carriedFlag1 && gs.carriedFlag2 && !gs.backgroundVisible
                && !gs.showLegend);
        QCOMPARE(gs.surfaceStyles.size(), 2);
        const GraphSurfaceSeriesStyle &ss = gs.surfaceStyles[1];
        QCOMPARE((QList<int>{ss.surfaceIndex, ss.drawMode, ss.smoothing, ss.colorMode}), (QList<int>{4, 2, 3, 1}));
        QVERIFY(!ss.visible);
        QCOMPARE(ss.opacity, 0.25);
        QCOMPARE(ss.color, QColor(Qt::blue));
        QCOMPARE(gs.pointStyles.size(), 1);
        QVERIFY(!gs.pointStyles[0].visible);
        QCOMPARE(gs.pointStyles[0].size, 0.07);
        QCOMPARE(gs.pointStyles[0].color, QColor(Qt::green));
        QCOMPARE(gs.pointStyles[0].extra, 6);

        surface_link::PlotData d;
        d.nx = 2;
        d.ny = 3;
        d.x = {1, 2};
        d.y = {4, 5, 6};
        d.z = {{1, 2, 3, 4, 5, 6}};
        d.names = {"Ca++"};
        d.extraPoints = {{7, 8, 9}};
        d.overlays = {{"Ca++", {{1, 4, 1}, {2, 6, 6}}, 0}};
        d.sources = {{"src", {{3, 2, 1}}}};
        const GraphPlotData gd = plots_surface::to_graph(d);
        QCOMPARE(gd.nx, 2);
        QCOMPARE(gd.ny, 3);
        QCOMPARE(gd.x, d.x);
        QCOMPARE(gd.y, d.y);
        QCOMPARE(gd.z, d.z);
        QCOMPARE(gd.names, d.names);
        QCOMPARE(gd.points.size(), 1);
        QCOMPARE(gd.points[0].z, 9.0);
        QCOMPARE(gd.overlays.size(), 1);
        QCOMPARE(gd.overlays[0].surfaceIndex, 0);
        QCOMPARE(gd.overlays[0].points[1].y, 6.0);
        QCOMPARE(gd.sourceSets.size(), 1);
        QCOMPARE(gd.sourceSets[0].name, QString("src"));
        QVERIFY(graphGridUsable(gd, 0));

        const surface_link::PlotData back = plots_surface::from_graph(gd);
        QCOMPARE((QList<int>{back.nx, back.ny}), (QList<int>{2, 3}));
        QCOMPARE(back.z, d.z);
        QCOMPARE(back.names, d.names);
        QCOMPARE(back.extraPoints[0].x, 7.0);
        QCOMPARE(back.overlays[0].name, QString("Ca++"));
        QCOMPARE(back.overlays[0].points[0].y, 4.0);
        QCOMPARE(back.sources[0].points[0].x, 3.0);
    }

    // Surfaces of different extents come back on one grid over both, ready for the plots window;
    // one that cannot be gridded comes back empty and the window leaves it out.
    void grids_share_one_box()
    {
        plots_surface::provider provider;
        surface_link::IrregularSurfaceData low{"low", {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}};
        surface_link::IrregularSurfaceData high{"high", {{2, 1, 1}, {3, 1, 2}, {2, 3, 3}, {3, 3, 5}}};
        surface_link::IrregularSurfaceData line{"line", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}}};
        const QList<surface_link::PlotData> grids = provider.gridSets({low, line, high}, 4, 5);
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
        const surface_link::PlotData big = provider.delaunayLinear(low, 5000, 3);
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
