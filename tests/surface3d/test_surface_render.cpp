// Surface plots on the real 3-D library. Under Xvfb with Mesa the graph is made and drawn; on
// the offscreen platform the same program checks that the panel runs without a graph.

#include "surface3d/DataVisSurfaceScene.h"
#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphPlotLegend.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "surface3d/GraphSurfaceWidget.h"
#include "dialog_gates_script.h"
#include "hue_share.h"
#include "mesa_drivers.h"
#include "tovu_test.h"
#include "ui_GraphSurfacePanel.h"

#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QCustom3DItem>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <typeinfo>

namespace {

// A hill over pH and ionic strength, sampled at scattered waters.
GraphPlotData hill(int surfaces)
{
    QList<GraphIrregularSurfaceData> sets;
    for (int k = 0; k < surfaces; ++k) {
        GraphIrregularSurfaceData s{QStringLiteral("log a%1").arg(k), {}};
        for (int i = 0; i < 40; ++i) {
            const double pH = 6 + 3 * std::fmod(i * 0.618, 1.0);
            const double I = 0.001 + 0.1 * std::fmod(i * 0.377 + 0.1, 1.0);
            s.points.append({pH, I, -3 - k - std::pow(pH - 7.5, 2) + 10 * I});
        }
        sets.append(s);
    }
    return GraphGridGenerator::gridSets(sets, 30, 30);
}

GraphPlotStyle styleFor(const GraphPlotData &data)
{
    GraphPlotStyle st;
    for (int k = 0; k < data.z.size(); ++k) {
        GraphSurfaceSeriesStyle s;
        s.surfaceIndex = k;
        st.surfaceStyles.append(s);
    }
    st.pointStyles = QList<GraphPointSeriesStyle>(data.overlays.size());
    return st;
}

DataVisSurfaceScene *sceneOf(GraphSurfaceWidget *w)
{
    return dynamic_cast<DataVisSurfaceScene *>(w->graphScene());
}

// The graph's theme in even light, so a surface shows its colour as it is wherever it faces.
Q3DTheme *evenlyLit(GraphSurfaceWidget *w)
{
    Q3DTheme *theme = sceneOf(w)->graph()->activeTheme();
    theme->setLightStrength(0.0f);
    theme->setAmbientLightStrength(1.0f);
    return theme;
}

// Two level surfaces over the unit square: a blue floor at 0 and a red roof at 1.
GraphPlotData floorAndRoof()
{
    GraphPlotData d;
    d.nx = d.ny = 3;
    d.x = d.y = {0.0, 0.5, 1.0};
    d.z = {QList<double>(9, 0.25), QList<double>(9, 0.75)};
    d.names = {QStringLiteral("floor"), QStringLiteral("roof")};
    return d;
}

GraphPlotStyle floorAndRoofStyle(double roofOpacity)
{
    GraphPlotStyle st;
    st.surfaceStyles = {{0, true, 0, 0, 1.0, QColor(0, 0, 255), 0}, {1, true, 0, 0, roofOpacity, QColor(255, 0, 0), 0}};
    st.pointStyles = {{false, 0.03, QColor(Qt::lightGray), 0}, {false, 0.03, QColor(Qt::lightGray), 0}};
    st.shadowQuality = 0;
    return st;
}

// The colour in the middle of the graph as drawn from above.
QColor middle(GraphSurfaceWidget &w)
{
    QTest::qWait(50);
    const QImage img = w.renderGraphImage(QSize(240, 240));
    return img.isNull() ? QColor() : img.pixelColor(120, 120);
}

// a·over + (1 − a)·under, channel by channel.
QColor blend(const QColor &over, const QColor &under, double a)
{
    auto mix = [a](int o, int u) { return int(std::lround(a * o + (1 - a) * u)); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

bool near(const QColor &a, const QColor &b, int within = 20)
{
    return std::abs(a.red() - b.red()) <= within && std::abs(a.green() - b.green()) <= within &&
           std::abs(a.blue() - b.blue()) <= within;
}

QString rgb(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

class test_surface_render : public QObject
{
    Q_OBJECT

    bool graph = false;

private slots:
    void initTestCase()
    {
        QSettings s(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
        s.clear();
        graph = SurfaceScene::openGLAvailable();
        qDebug() << "platform" << QGuiApplication::platformName() << "graph" << graph;
        if (graph) {
            GraphSurfaceWidget w;
            w.resize(300, 200);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            keepDriversLoaded();
        }
    }

    // The panel stores what its controls set, for later panels.
    void cleanup() { QSettings(QStringLiteral("Corvane"), QStringLiteral("Tovu")).clear(); }

    void without_opengl_the_panel_runs_without_a_graph()
    {
        if (graph)
            QSKIP("this display has OpenGL");
        GraphSurfacePanel panel;
        panel.show();
        GraphSurfaceDriver *d = panel.driver();
        const GraphPlotData data = hill(2);
        d->setFrame(GraphPlotFrame());
        d->setStyle(styleFor(data));
        QVERIFY(!d->setData(data));
        QVERIFY(!d->renderer()->hasGraph());
        d->setSlicePlane(true, 0, -4);
        d->setPlaneViewVisible(true);
        d->cameraTop();
        d->setCameraZoom(300);
        QVERIFY(d->copyDataToClipboard());
        d->setPlaneViewVisible(false);
    }

    void series_against_styles()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfaceWidget w;
        GraphPlotData data = hill(3);
        data.z[1].removeLast();
        GraphPlotStyle st = styleFor(data);
        st.surfaceStyles[0].drawMode = 1;
        st.surfaceStyles[0].smoothing = 0;
        st.surfaceStyles[2].colorMode = 1;
        st.surfaceStyles[2].opacity = 0.5;
        st.surfaceStyles[2].smoothing = 2;
        w.setStyle(st);
        QVERIFY(w.setData(data));
        DataVisSurfaceScene *scene = sceneOf(&w);
        QVERIFY(scene);
        QCOMPARE(w.surfaceSeries().size(), 2);
        QCOMPARE(w.markerSeries().size(), 120);
        QCOMPARE(scene->graph()->seriesList().size(), 122);

        QSurface3DSeries *first = scene->series(w.surfaceSeries()[0]);
        QCOMPARE(first->drawMode(), QSurface3DSeries::DrawWireframe);
        QVERIFY(first->isFlatShadingEnabled());
        QCOMPARE(first->colorStyle(), Q3DTheme::ColorStyleUniform);
        QCOMPARE(first->dataProxy()->rowCount(), 30);
        const QSurfaceDataItem *corner = first->dataProxy()->itemAt(0, 0);
        QCOMPARE(corner->x(), float(data.x[0]));
        QCOMPARE(corner->z(), float(data.y[0]));
        QCOMPARE(corner->y(), float(data.z[0][0]));

        // The second series draws the third style's refined grid; series pair with styles by place.
        QSurface3DSeries *second = scene->series(w.surfaceSeries()[1]);
        QCOMPARE(second->dataProxy()->rowCount(), 59);
        QCOMPARE(second->name(), QStringLiteral("log a2"));
        st.surfaceStyles[1].colorMode = 1;
        st.surfaceStyles[1].opacity = 0.5;
        w.setStyle(st);
        QCOMPARE(second->colorStyle(), Q3DTheme::ColorStyleRangeGradient);
        // The library cannot blend series: translucent, a series hands its surface to an item.
        QCOMPARE(second->baseGradient().stops().first().second.alpha(), 255);
        QVERIFY(!second->isVisible());
        QVERIFY(scene->translucentItem(w.surfaceSeries()[1]));
    }

    void axis_formats_and_clamps()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfaceWidget w;
        const GraphPlotData data = hill(1);
        w.setStyle(styleFor(data));
        w.setData(data);
        GraphPlotFrame f;
        f.xAxis.title = QStringLiteral("pH");
        f.zAxis.title = QStringLiteral("log a");
        f.zAxis.unit = QStringLiteral("Ca++");
        f.zAxis.decimals = 2;
        f.zAxis.notation = 1;
        f.yAxis.labelsVisible = false;
        f.yAxis.segments = 4;
        w.setFrame(f);
        DataVisSurfaceScene *scene = sceneOf(&w);
        QValue3DAxis *across = scene->graph()->axisX();
        QValue3DAxis *height = scene->graph()->axisY();
        QValue3DAxis *depth = scene->graph()->axisZ();
        QCOMPARE(height->title(), QStringLiteral("log a (Ca++)"));
        QCOMPARE(height->labelFormat(), QStringLiteral("%.2f"));
        QCOMPARE(across->labelFormat(), QStringLiteral("%.4g"));
        QCOMPARE(depth->segmentCount(), 4);
        // Hidden tick labels: a formatter that writes nothing.
        const QValue3DAxisFormatter *depthFormat = depth->formatter();
        const QValue3DAxisFormatter *acrossFormat = across->formatter();
        QVERIFY(typeid(*depthFormat) != typeid(QValue3DAxisFormatter));
        QVERIFY(typeid(*acrossFormat) == typeid(QValue3DAxisFormatter));
        QCOMPARE(across->min(), 6.0f);
        QCOMPARE(across->max(), 9.0f);
        QVERIFY(!across->isAutoAdjustRange());

        w.setCameraZoom(1000);
        Q3DCamera *camera = scene->graph()->scene()->activeCamera();
        QCOMPARE(camera->zoomLevel(), 500.0f * 0.8f); // framed by the scene's zoom scale
        w.setCameraHorizontalRotation(200);
        QCOMPARE(camera->xRotation(), 180.0f);
        w.setCameraVerticalRotation(-30);
        QCOMPARE(camera->yRotation(), 0.0f);
        w.setCameraVerticalRotation(120);
        QCOMPARE(camera->yRotation(), 90.0f);
        w.cameraSide();
        QCOMPARE(camera->xRotation(), 90.0f); // the library's view from the left
        w.setDisplayScaleFactors(2, 1, 40);
        QCOMPARE(scene->graph()->horizontalAspectRatio(), 2.0);
        QCOMPARE(scene->graph()->aspectRatio(), 2 * w.baseAspectRatio() / 20);

        GraphPlotStyle st = styleFor(data);
        st.selectionMode = 3;
        st.shadowQuality = 9;
        w.setStyle(st);
        QCOMPARE(scene->graph()->selectionMode(),
                 QAbstract3DGraph::SelectionColumn | QAbstract3DGraph::SelectionSlice);
        // An unknown quality asks for medium; a context without shadows keeps none.
        QCOMPARE(scene->graph()->shadowQuality(), scene->graph()->shadowsSupported()
                                                      ? QAbstract3DGraph::ShadowQualityMedium
                                                      : QAbstract3DGraph::ShadowQualityNone);
        st.projection = 1;
        w.setStyle(st);
        QVERIFY(scene->graph()->isOrthoProjection());

        // A vertical slice plane across the data's x: the upright square at x = 7, over the
        // whole depth and height.
        w.setSlicePlane(true, 1, 7.0);
        const QCustom3DItem *plane = scene->planeItem();
        QVERIFY(plane && plane->isVisible());
        QVERIFY(plane->meshFile().endsWith(QStringLiteral("plane_across.obj")));
        QVERIFY(std::abs(plane->position().x() - 7.0f) < 1e-3f);
        // Scaled in axis units: the data's depth.
        QVERIFY(std::abs(plane->scaling().z() - (data.y.last() - data.y.first())) < 1e-4);
        QVERIFY(!w.sliceContours().isEmpty());
        w.setSlicePlane(false, 1, 7.0);
        QVERIFY(!plane->isVisible());
    }

    void themes_keep_the_frame()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfaceWidget w;
        GraphPlotFrame f;
        f.showGrid = false;
        f.tickLabelFontSize = 13;
        w.setFrame(f);
        GraphPlotStyle st;
        st.backgroundVisible = false;
        st.themePreset = 5;
        w.setStyle(st);
        Q3DTheme *theme = sceneOf(&w)->graph()->activeTheme();
        QCOMPARE(theme->type(), Q3DTheme::ThemeRetro);
        QVERIFY(!theme->isGridEnabled());
        QCOMPARE(theme->font().pointSizeF(), 13 * 4.0); // on the library's label scale
        QVERIFY(theme->isLabelBackgroundEnabled());
        QVERIFY(!theme->isBackgroundEnabled());
        w.setTheme(GraphThemePreset(9));
        QCOMPARE(theme->type(), Q3DTheme::ThemeQt);
        QVERIFY(!theme->isGridEnabled());
    }

    // Read back from frames, in even light: a surface below full opacity blends with what lies
    // behind it (the window, another surface), at every later opacity, and is drawn by its
    // series again at full opacity; a translucent slice plane blends as well.
    void translucent_surfaces_and_plane_blend()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfaceWidget w;
        w.resize(300, 300);
        DataVisSurfaceScene *scene = sceneOf(&w);
        Q3DTheme *theme = evenlyLit(&w);
        theme->setWindowColor(Qt::white);
        const QColor red(255, 0, 0), blue(0, 0, 255);
        GraphPlotStyle roofOnly = floorAndRoofStyle(0.3);
        roofOnly.surfaceStyles[0].visible = false;
        roofOnly.backgroundVisible = false;
        roofOnly.surfaceStyles[1].color = QColor(0, 255, 0);
        w.setStyle(roofOnly);
        QVERIFY(w.setData(floorAndRoof()));
        // A second colour before the first frame is drawn, not lost.
        roofOnly.surfaceStyles[1].color = red;
        w.setStyle(roofOnly);
        w.cameraTop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const SurfaceScene::SeriesId roof = w.surfaceSeries()[1];
        QColor seen = middle(w);
        QVERIFY2(near(seen, QColor(255, 178, 178), 8), qPrintable(rgb(seen)));
        QVERIFY(scene->translucentItem(roof));
        QVERIFY(!scene->series(roof)->isVisible());

        for (const double opacity : {0.3, 0.7}) {
            GraphPlotStyle st = floorAndRoofStyle(opacity);
            st.backgroundVisible = false;
            w.setStyle(st);
            seen = middle(w);
            QVERIFY2(near(seen, blend(red, blue, opacity), 8), qPrintable(QString::number(opacity) + rgb(seen)));
        }
        // An opacity change only swaps the texture: the mesh stays.
        const QString mesh = scene->translucentItem(roof)->meshFile();
        GraphPlotStyle st = floorAndRoofStyle(0.5);
        st.backgroundVisible = false;
        w.setStyle(st);
        QCOMPARE(scene->translucentItem(roof)->meshFile(), mesh);
        QVERIFY2(near(middle(w), blend(red, blue, 0.5), 8), qPrintable(rgb(middle(w))));

        // Full opacity: the series again, the item put away.
        st = floorAndRoofStyle(1.0);
        w.setStyle(st);
        QVERIFY(!scene->translucentItem(roof));
        QVERIFY(scene->series(roof)->isVisible());
        QVERIFY2(near(middle(w), red, 20), qPrintable(rgb(middle(w))));
        // Surface and mesh: the item under the series' wireframe.
        st = floorAndRoofStyle(0.3);
        st.surfaceStyles[1].drawMode = 2;
        w.setStyle(st);
        QVERIFY(scene->translucentItem(roof));
        QVERIFY(scene->series(roof)->isVisible());
        QCOMPARE(scene->series(roof)->drawMode(), QSurface3DSeries::DrawWireframe);

        // The plane between floor and roof, the roof hidden.
        GraphPlotStyle floorOnly = floorAndRoofStyle(1.0);
        floorOnly.surfaceStyles[1].visible = false;
        w.setStyle(floorOnly);
        const QColor floor = middle(w);
        QVERIFY2(near(floor, blue, 20), qPrintable(rgb(floor)));
        w.setSlicePlane(true, 0, 0.5);
        // The plane's own grey, as the library draws it without light.
        const QColor plane(150, 150, 150);
        for (const double opacity : {0.35, 0.8, 0.1}) {
            w.setSlicePlaneOpacity(opacity);
            seen = middle(w);
            const QColor expected = blend(plane, floor, opacity);
            QVERIFY2(near(seen, expected), qPrintable(QStringLiteral("plane at %1: %2, expected %3")
                                                          .arg(opacity).arg(rgb(seen), rgb(expected))));
        }
        QVERIFY(w.setData(floorAndRoof()));
        seen = middle(w);
        QVERIFY2(near(seen, blend(plane, floor, 0.1)), qPrintable(rgb(seen) + QStringLiteral(" expected ") + rgb(blend(plane, floor, 0.1))));
    }

    // Two surfaces through the panel, as a user drags the opacity slider with the first one
    // selected: each keeps its own colour at every step (the opacity goes to both), seen with
    // both shown and with either one hidden.
    void each_surface_keeps_its_colour_at_any_opacity()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfacePanel panel;
        panel.resize(900, 700);
        GraphSurfaceDriver *d = panel.driver();
        GraphPlotData data = floorAndRoof();
        data.names = {QStringLiteral("water pH"), QStringLiteral("alkalinity")};
        GraphPlotStyle st = floorAndRoofStyle(1.0);
        d->setFrame(GraphPlotFrame());
        d->setStyle(st);
        QVERIFY(d->setData(data));
        GraphSurfaceWidget *w = d->renderer();
        Q3DTheme *theme = evenlyLit(w);
        theme->setWindowColor(Qt::white);
        panel.form()->backgroundCheckBox->setChecked(false);
        d->cameraTop();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The "Mixed Series" theme: blue for the first surface, orange for the second.
        const QColor blue(52, 152, 219), orange(230, 126, 34), white(Qt::white);
        QCOMPARE(d->currentStyle().surfaceStyles[1].color, orange);
        QVERIFY2(near(middle(*w), orange, 20), qPrintable(rgb(middle(*w))));

        for (int percent = 95; percent >= 40; percent -= 5) {
            panel.form()->opacitySlider->setValue(percent);
            QTest::qWait(20);
        }
        const double a = 0.4;
        for (const GraphSurfaceSeriesStyle &s : d->currentStyle().surfaceStyles)
            QCOMPARE(s.opacity, a);
        QColor seen = middle(*w);
        const QColor both = blend(orange, blend(blue, white, a), a);
        QVERIFY2(near(seen, both, 10), qPrintable(rgb(seen) + QStringLiteral(" expected ") + rgb(both)));
        QVERIFY(d->setSeriesVisible(GraphSeriesSurface, 0, false));
        seen = middle(*w);
        QVERIFY2(near(seen, blend(orange, white, a), 10), qPrintable(QStringLiteral("alkalinity alone ") + rgb(seen)));
        QVERIFY(d->setSeriesVisible(GraphSeriesSurface, 0, true));
        QVERIFY(d->setSeriesVisible(GraphSeriesSurface, 1, false));
        seen = middle(*w);
        QVERIFY2(near(seen, blend(blue, white, a), 10), qPrintable(QStringLiteral("pH alone ") + rgb(seen)));
    }

    // A transparent PNG keeps the legend's colour squares and writes translucent surfaces with
    // their alpha: the roof at 0.4 over the floor at 0.4, over nothing, lets 0.6 · 0.6 through.
    void transparent_export_keeps_the_legend_and_the_alpha()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        dialog_gates_script gates;
        QTemporaryDir dir;
        GraphSurfacePanel panel;
        panel.resize(900, 700);
        GraphSurfaceDriver *d = panel.driver();
        d->setFrame(GraphPlotFrame());
        d->setStyle(floorAndRoofStyle(1.0));
        QVERIFY(d->setData(floorAndRoof()));
        evenlyLit(d->renderer());
        d->cameraTop();
        panel.form()->opacitySlider->setValue(40);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::qWait(200);

        gates.saveAnswers << dir.filePath(QStringLiteral("surfaces"));
        QVERIFY(d->exportPlot(ExportPng, 1.0, true));
        const QImage png(dir.filePath(QStringLiteral("surfaces.png")));
        QVERIFY(!png.isNull());
        QWidget *content = d->contentWidget();

        QList<QFrame *> squares = d->legend()->findChildren<QFrame *>();
        squares.removeIf([](const QFrame *f) { return f->metaObject() != &QFrame::staticMetaObject; });
        const QList<GraphSeriesDescriptor> series = d->seriesDescriptors();
        QCOMPARE(squares.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const QColor seen = png.pixelColor(squares[k]->mapTo(content, squares[k]->rect().center()));
            QVERIFY2(seen.alpha() == 255 && near(seen, series[k].color, 2),
                     qPrintable(QStringLiteral("square %1: %2 alpha %3").arg(k).arg(rgb(seen)).arg(seen.alpha())));
        }
        // Beside the squares the legend shows nothing of its own.
        QCOMPARE(png.pixelColor(d->legend()->mapTo(content, QPoint(1, 1))).alpha(), 0);

        QWidget *view = d->renderer()->graphScene()->view();
        const QColor seen = png.pixelColor(view->mapTo(content, view->rect().center()));
        const double a = 0.4, through = (1 - a) * (1 - a);
        const QColor roof = series[1].color, floor = series[0].color;
        auto own = [&](int o, int u) { return int(std::lround((a * o + (1 - a) * a * u) / (1 - through))); };
        const QColor expected(own(roof.red(), floor.red()), own(roof.green(), floor.green()),
                              own(roof.blue(), floor.blue()));
        QVERIFY2(std::abs(seen.alpha() - int(std::lround(255 * (1 - through)))) <= 4,
                 qPrintable(QString::number(seen.alpha())));
        QVERIFY2(near(seen, expected, 10), qPrintable(rgb(seen) + QStringLiteral(" expected ") + rgb(expected)));
    }

    // Each new plot draws its own surfaces: floor and roof change places from plot to plot, and
    // from above the one on top shows its colour.
    void each_new_plot_draws_its_own_surfaces()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfaceWidget w;
        w.resize(300, 300);
        evenlyLit(&w)->setWindowColor(Qt::white);
        GraphPlotStyle st = floorAndRoofStyle(1.0);
        st.backgroundVisible = false;
        w.setStyle(st);
        QVERIFY(w.setData(floorAndRoof()));
        w.cameraTop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int k = 0; k < 4; ++k) {
            GraphPlotData d = floorAndRoof();
            if (k % 2)
                std::swap(d.z[0], d.z[1]);
            QVERIFY(w.setData(d));
            const QColor seen = middle(w), top = k % 2 ? QColor(0, 0, 255) : QColor(255, 0, 0);
            QVERIFY2(near(seen, top, 20), qPrintable(QString::number(k) + rgb(seen)));
        }
    }

    // Items take their colours before the first frame too: a plane made and given a new
    // opacity before the graph is shown blends as asked.
    void plane_changed_before_the_first_frame()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        GraphSurfaceWidget w;
        w.resize(300, 300);
        evenlyLit(&w);
        GraphPlotStyle floorOnly = floorAndRoofStyle(1.0);
        floorOnly.surfaceStyles[1].visible = false;
        w.setStyle(floorOnly);
        QVERIFY(w.setData(floorAndRoof()));
        w.cameraTop();
        w.setSlicePlane(true, 0, 0.5);
        w.setSlicePlaneOpacity(0.8);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QColor seen = middle(w), expected = blend(QColor(150, 150, 150), QColor(0, 0, 255), 0.8);
        QVERIFY2(near(seen, expected), qPrintable(rgb(seen) + QStringLiteral(" expected ") + rgb(expected)));
    }

    // A translucent surface shows the colours its series shows: a ramp coloured by height, seen
    // from above, comes out the same along its length at opacity 0.99 as at 1, rising along x
    // or along y, also on reversed axes (the library mirrors the series but not the item) and
    // flat-shaded.
    void translucent_surface_keeps_the_series_colours_data()
    {
        QTest::addColumn<bool>("alongY");
        QTest::addColumn<bool>("reverseX");
        QTest::addColumn<bool>("reverseY");
        QTest::addColumn<bool>("reverseHeight");
        QTest::addColumn<int>("smoothing");
        QTest::newRow("along x") << false << false << false << false << 1;
        QTest::newRow("along y") << true << false << false << false << 1;
        QTest::newRow("x reversed") << false << true << false << false << 1;
        QTest::newRow("y reversed") << true << false << true << false << 1;
        QTest::newRow("height reversed, flat") << false << false << false << true << 0;
    }
    void translucent_surface_keeps_the_series_colours()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        QFETCH(bool, alongY);
        QFETCH(bool, reverseX);
        QFETCH(bool, reverseY);
        QFETCH(bool, reverseHeight);
        QFETCH(int, smoothing);
        GraphSurfaceWidget w;
        w.resize(300, 300);
        Q3DTheme *theme = evenlyLit(&w);
        theme->setWindowColor(Qt::white);
        GraphPlotData ramp;
        ramp.nx = ramp.ny = 5;
        ramp.x = ramp.y = {0.0, 0.25, 0.5, 0.75, 1.0};
        ramp.z = {QList<double>()};
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                ramp.z[0].append(2.0 + 0.5 * (alongY ? j : i));
        GraphPlotFrame f;
        f.xAxis.reversed = reverseX;
        f.yAxis.reversed = reverseY;
        f.zAxis.reversed = reverseHeight;
        w.setFrame(f);
        GraphPlotStyle st;
        st.surfaceStyles = {{0, true, 0, smoothing, 1.0, QColor(30, 160, 60), 1}};
        st.pointStyles = {{false, 0.03, QColor(Qt::lightGray), 0}};
        st.backgroundVisible = false;
        st.shadowQuality = 0;
        w.setStyle(st);
        QVERIFY(w.setData(ramp));
        w.cameraTop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto along = [&w, alongY] {
            QTest::qWait(50);
            const QImage img = w.renderGraphImage(QSize(240, 240));
            QList<QColor> c;
            for (int t : {80, 120, 160})
                c << (alongY ? img.pixelColor(120, t) : img.pixelColor(t, 120));
            return c;
        };
        const QList<QColor> opaque = along();
        QVERIFY2(!near(opaque[0], opaque[2], 20), qPrintable(rgb(opaque[0]) + rgb(opaque[2])));
        st.surfaceStyles[0].opacity = 0.99;
        w.setStyle(st);
        QVERIFY(sceneOf(&w)->translucentItem(w.surfaceSeries()[0]));
        const QList<QColor> translucent = along();
        for (int k = 0; k < 3; ++k)
            QVERIFY2(near(translucent[k], opaque[k], 12), qPrintable(QString::number(k) + rgb(translucent[k]) + rgb(opaque[k])));
    }

    // The export writes the content widget: titles, graph, legend and tables. A transparent PNG
    // is clear wherever only a background would show, also under a style sheet that gives
    // every widget one (as the program's does), and keeps what the widgets and graph draw.
    void exported_picture_holds_the_surface()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        dialog_gates_script gates;
        QTemporaryDir dir;
        GraphSurfacePanel panel;
        panel.setStyleSheet(QStringLiteral("* { background-color: #eee; } QLabel { background-color: transparent; } "
                                           "QTabWidget::pane { background-color: #eee; border: 1px solid #555; }"));
        panel.resize(1180, 760);
        GraphSurfaceDriver *d = panel.driver();
        const GraphPlotData data = hill(1);
        GraphPlotFrame f;
        f.title = QStringLiteral("Scattered Data Surface");
        d->setFrame(f);
        d->setStyle(styleFor(data));
        QVERIFY(d->setData(data));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::qWait(300);

        gates.saveAnswers << dir.filePath(QStringLiteral("surface"));
        QVERIFY(d->exportPlot(ExportPng, 1.0, true));
        const QImage png(dir.filePath(QStringLiteral("surface.png")));
        QWidget *content = d->contentWidget();
        QCOMPARE(png.size(), content->size() * content->devicePixelRatio());
        QCOMPARE(png.size(), d->capture(false).size());
        const int w = png.width() - 1, h = png.height() - 1;
        for (const QPoint &corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
            QVERIFY2(png.pixelColor(corner).alpha() == 0, qPrintable(QStringLiteral("corner %1, %2").arg(corner.x()).arg(corner.y())));
        // The title band beside the title, and the graph's window around the box: clear.
        const QLabel *title = d->titleLabel();
        QCOMPARE(png.pixelColor(title->mapTo(content, QPoint(2, title->height() / 2))).alpha(), 0);
        QWidget *view = d->renderer()->graphScene()->view();
        QCOMPARE(png.pixelColor(view->mapTo(content, QPoint(2, 2))).alpha(), 0);
        // The tables are drawn.
        QVERIFY(d->informationRegion()->isVisible());
        QWidget *table = d->seriesTable()->viewport();
        QCOMPARE(png.pixelColor(table->mapTo(content, QPoint(table->width() - 3, table->height() - 3))).alpha(), 255);
        QVERIFY(gates.boxes.isEmpty());
        // The first colour of the "Mixed Series" theme covers a good part of the picture.
        const QColor blue(52, 152, 219);
        QVERIFY2(shareOfHue(png, blue) > 0.05, qPrintable(QString::number(shareOfHue(png, blue))));

        // Without transparency the same picture is opaque throughout.
        gates.saveAnswers << dir.filePath(QStringLiteral("opaque"));
        QVERIFY(d->exportPlot(ExportPng, 1.0, false));
        const QImage solid(dir.filePath(QStringLiteral("opaque.png")));
        QCOMPARE(solid.pixelColor(0, 0), QColor(0xee, 0xee, 0xee));
    }
};

TOVU_TEST_MAIN(test_surface_render)
#include "test_surface_render.moc"
