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
#include <QPushButton>
#include <QSettings>
#include <QSlider>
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

// The ten waters of the file stacked, log a(Ca++) over pH and ionic strength on a 30 x 20 grid,
// plotted into a new surface panel; null (with a failed check) when something on the way fails.
GraphSurfacePanel *plot_ten_waters(plots_driver &plots, dialog_gates_script &gates, const QString &root)
{
    if (!surface_link::provider::current())
        return nullptr;
    plots.load_files(root);
    click(plots, {"ten.jsdb"});
    for (int k = 1; k <= 10; ++k)
        click(plots, {"ten.jsdb", QString("w%1").arg(k, 2, 10, QChar('0'))});
    if (plots.stack().size() != 10)
        return nullptr;
    enter_variables(plots);
    button(plots, "pushButton_surfacePlot")->click();
    if (plots.docks().size() != 1)
        return nullptr;
    auto *panel = qobject_cast<GraphSurfacePanel *>(plots.docks()[0].dock->widget());
    if (!panel || !QTest::qWaitForWindowExposed(panel->window()))
        return nullptr;
    gates.onDialog = pick_water_property("water pH");
    button(plots, "pushButton_setVariableX")->click();
    gates.onDialog = pick_water_property("ionic strength");
    button(plots, "pushButton_setVariableY")->click();
    child<QComboBox>(&plots, "comboBox_category")->setCurrentIndex(1);
    child<QComboBox>(&plots, "comboBox_solutesType")->setCurrentIndex(2);
    select_rows(plots, "tableWidget_solutes", {"Ca++"});
    child<QCheckBox>(&plots, "checkBox_axisZ_log")->setChecked(true);
    child<QLineEdit>(&plots, "lineEdit_nxSurface")->setText("30");
    button(plots, "pushButton_plot")->click();
    return gates.boxes.isEmpty() ? panel : nullptr;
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

        // The demonstration's fixed surfaces grid with the program's gridding.
        for (const GraphIrregularSurfaceData &s : surface_config::demo_surfaces()) {
            const GraphPlotData d = provider.delaunayLinear(s, surface_config::demo_grid, surface_config::demo_grid);
            QVERIFY(surface_config::grid_usable(d));
            QCOMPARE(d.nx, 40);
        }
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
        GraphSurfacePanel *panel = plot_ten_waters(*plots, gates, root);
        QVERIFY(panel);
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

    // As a user would, under the program's style sheet: opacity 0.3 shows the floor and its grid
    // through the surface, and a transparent PNG export is clear in every corner.
    void translucent_surface_and_clear_export()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        QFile sheet(":/styleSheets/qss_primary_std.qss");
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
        dialog_gates_script gates;
        QTemporaryDir dir;
        MainWindow w;
        plots_driver *plots = plots_window_of(w);
        GraphSurfacePanel *panel = plot_ten_waters(*plots, gates, root);
        QVERIFY(panel);
        GraphSurfaceWidget *renderer = panel->driver()->renderer();
        QTest::qWait(300);
        keepDriversLoaded();
        const QSize size(400, 300);
        auto frame = [&] {
            QTest::qWait(50);
            return renderer->renderGraphImage(size);
        };
        // Where the opaque surface shows its colour, at 0.3 the pixels come nearer to what lies
        // behind (the floor and its grid, seen with the surface hidden) than to the surface.
        const QImage opaque = frame();
        auto *visible = panel->findChild<QCheckBox *>("surfaceVisibleCheckBox");
        visible->setChecked(false);
        const QImage behind = frame();
        visible->setChecked(true);
        panel->findChild<QSlider *>("opacitySlider")->setValue(30);
        QCOMPARE(panel->driver()->currentStyle().surfaceStyles[0].opacity, 0.3);
        const QImage translucent = frame();
        auto distance = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        const QColor surface(52, 152, 219);
        int covered = 0, seenThrough = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QColor o = opaque.pixelColor(x, y);
                if (o.hsvSaturation() < 80 || std::abs(o.hsvHue() - surface.hsvHue()) > 15)
                    continue;
                ++covered;
                const QColor t = translucent.pixelColor(x, y);
                if (distance(t, behind.pixelColor(x, y)) < distance(t, o))
                    ++seenThrough;
            }
        QVERIFY2(covered > 2000, qPrintable(QString::number(covered)));
        QVERIFY2(seenThrough > 0.9 * covered, qPrintable(QString("%1 of %2").arg(seenThrough).arg(covered)));

        // Export with the panel's controls: PNG, transparent (as a new panel has it).
        auto *transparent = panel->findChild<QCheckBox *>("transparentPngCheckBox");
        QVERIFY(transparent->isChecked() && transparent->isEnabled());
        gates.saveAnswers << dir.filePath("surface");
        panel->findChild<QPushButton *>("exportPushButton")->click();
        const QImage png(dir.filePath("surface.png"));
        QVERIFY(!png.isNull());
        const int right = png.width() - 1, bottom = png.height() - 1;
        for (const QPoint &corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            QVERIFY2(png.pixelColor(corner).alpha() == 0, qPrintable(QString("%1, %2").arg(corner.x()).arg(corner.y())));
        qApp->setStyleSheet(QString());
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
