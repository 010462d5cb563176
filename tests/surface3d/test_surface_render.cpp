// Surface plots on the real 3-D library. Under Xvfb with Mesa the graph is made and drawn; on
// the offscreen platform the same program checks that the panel runs without a graph.

#include "DataVisSurfaceScene.h"
#include "GraphGridGenerator.h"
#include "GraphSurfaceDriver.h"
#include "GraphSurfacePanel.h"
#include "GraphSurfaceWidget.h"
#include "dialog_gates_script.h"
#include "hue_share.h"
#include "mesa_drivers.h"
#include "tovu_test.h"

#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <QSettings>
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
        QVERIFY(std::abs(second->baseGradient().stops().first().second.alphaF() - 0.5) < 1e-3);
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

        // A vertical slice plane across the data's x still advances across.
        w.setSlicePlane(true, 1, 7.0);
        const QSurfaceDataProxy *plane = scene->series(w.planeSeries())->dataProxy();
        QVERIFY(plane->itemAt(0, 0)->x() < plane->itemAt(0, 1)->x());
        QVERIFY(std::abs(plane->itemAt(0, 0)->x() - 7.0f) < 1e-3f);
        QVERIFY(!w.sliceContours().isEmpty());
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
        QCOMPARE(theme->font().pointSizeF(), 13 * 2.5); // on the library's label scale
        QVERIFY(theme->isLabelBackgroundEnabled());
        QVERIFY(!theme->isBackgroundEnabled());
        w.setTheme(GraphThemePreset(9));
        QCOMPARE(theme->type(), Q3DTheme::ThemeQt);
        QVERIFY(!theme->isGridEnabled());
    }

    void exported_picture_holds_the_surface()
    {
        if (!graph)
            QSKIP("no OpenGL here");
        dialog_gates_script gates;
        QTemporaryDir dir;
        GraphSurfacePanel panel;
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
        QVERIFY(d->exportPlot(ExportPng, 1.0, false));
        const QImage png(dir.filePath(QStringLiteral("surface.png")));
        QCOMPARE(png.size(), d->contentWidget()->size());
        // The first colour of the "Mixed Series" theme covers a good part of the picture.
        const QColor blue(52, 152, 219);
        QVERIFY2(shareOfHue(png, blue) > 0.05, qPrintable(QString::number(shareOfHue(png, blue))));
    }
};

TOVU_TEST_MAIN(test_surface_render)
#include "test_surface_render.moc"
