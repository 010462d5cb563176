// Surface plots: the renderer and the plot engine, headless on a recording scene.

#include "surface3d/GraphPlotEngine.h"
#include "surface3d/GraphSurfaceWidget.h"
#include "recording_scene.h"
#include "surface_test_support.h"
#include "tovu_test.h"

#include <QSignalSpy>

#include <cmath>

namespace {

// nx by ny grids over x = 0..nx-1 and y = 10 j; grid k holds k * 100 + i + j.
GraphPlotData grids(int nx, int ny, int count)
{
    GraphPlotData d = surface_test::gridAxes(nx, ny);
    for (int k = 0; k < count; ++k) {
        QList<double> z;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                z.append(k * 100.0 + i + j);
        // The values run row by row, x fastest, so node (i, j) sits at index j * nx + i. Grids k
        // and k + 1 differ by 100 throughout, so a wrong grid shows at once in an expected value.
        d.z.append(z);
        d.names.append(QStringLiteral("S%1").arg(k));
    }
    return d;
}

// The tests below rely on these levels of smoothing: 0 gives flat shading, 2 halves the grid steps
// and 3 quarters them. The default 1 is used where the drawn grid doesn't matter.
GraphSurfaceSeriesStyle surface(int index, int smoothing = 1)
{
    GraphSurfaceSeriesStyle s;
    s.surfaceIndex = index;
    s.smoothing = smoothing;
    return s;
}

// The points argument is a count: that many default point styles are made, which a test then
// changes by position.
GraphPlotStyle styleOf(const QList<GraphSurfaceSeriesStyle> &surfaces, int points = 0)
{
    GraphPlotStyle s;
    s.surfaceStyles = surfaces;
    s.pointStyles = QList<GraphPointSeriesStyle>(points);
    return s;
}

} // namespace

// Each test builds its own widget or engine, feeds it records and reads back what reached the
// recording scene. Where a series is rebuilt its id changes, so comparing lists of ids tells a
// rebuild from a change of look.
class test_surface_renderer : public QObject
{
    Q_OBJECT

    RecordingSceneInstall recording;

    // Dereferenced without a check, so a renderer that has a recording scene must have been built
    // before the first call.
    RecordingScene &scene() { return *RecordingScene::last; }
    const RecordingScene::Series &series(const GraphSurfaceWidget &w, int i)
    {
        // Here i counts the series that were made, not the styles or grids. With a style skipped
        // in between, series 1 can show grid 2.
        return scene().series[w.surfaceSeries().at(i)];
    }

private slots:
    // Of the four styles two are usable: number 5 has no grid among the three, and grid 1 has five
    // values where 3 x 2 needs six. Grids 0 and 2 remain, in the order of their styles.
    void series_follow_the_usable_styles()
    {
        GraphSurfaceWidget w;
        GraphPlotData d = grids(3, 2, 3);
        d.z[1].removeLast(); // the wrong length
        w.setStyle(styleOf({surface(0), surface(5, 0), surface(1), surface(2, 3)}));
        QVERIFY(w.setData(d));
        QCOMPARE(w.surfaceSeries().size(), 2);
        QCOMPARE(series(w, 0).name, QStringLiteral("S0"));
        QCOMPARE(series(w, 1).name, QStringLiteral("S2"));
        // The data's x runs across, the values up and the data's y in depth.
        QCOMPARE(series(w, 0).rows.size(), 2);
        // Row 1, column 2 is node i = 2, j = 1 of grid 0: the value is 0 + 2 + 1 = 3 and the depth
        // 10 * 1 = 10.
        QCOMPARE(series(w, 0).rows[1][2], QVector3D(2, 3, 10));
        // Smoothing 3 draws the grid refined by 4.
        QCOMPARE(series(w, 1).rows.size(), 5);
        // Refining by 4 keeps the original nodes and adds three between neighbours: 3 columns
        // become (3 - 1) * 4 + 1 = 9 and 2 rows become 5. The last node is therefore still a data
        // node, with 200 + 2 + 1 = 203.
        QCOMPARE(series(w, 1).rows[0].size(), 9);
        QCOMPARE(series(w, 1).rows[4][8], QVector3D(2, 203, 10));
        // Series pair with styles by position: the second series takes the second style.
        QVERIFY(series(w, 1).look.flatShading);

        // Data without any grid draws nothing new: the series shown stay.
        const QList<SurfaceScene::SeriesId> before = w.surfaceSeries();
        GraphPlotData empty;
        empty.points = {{1, 2, 3}};
        // The result tells whether surfaces were drawn, not whether the record was used: the call
        // returns false and yet its one point becomes a marker.
        QVERIFY(!w.setData(empty));
        QCOMPARE(w.surfaceSeries(), before);
        QCOMPARE(w.markerSeries().size(), 1);
    }

    // Three styles cover a plain colour, a gradient and values out of range. The grids are plain,
    // since just the look of each series is read.
    void looks_of_surfaces()
    {
        GraphSurfaceWidget w;
        GraphPlotStyle st = styleOf({surface(0, 0), surface(1), surface(2)});
        st.surfaceStyles[0].drawMode = 1;
        // An invalid colour stands for no choice and is replaced by the default (70, 130, 180)
        // checked below.
        st.surfaceStyles[0].color = QColor();
        st.surfaceStyles[1].colorMode = 1;
        st.surfaceStyles[1].opacity = 0.5;
        st.surfaceStyles[1].color = QColor(100, 100, 100);
        st.surfaceStyles[2].drawMode = 7;
        st.surfaceStyles[2].visible = false;
        st.surfaceStyles[2].opacity = 3;
        w.setStyle(st);
        w.setData(grids(2, 2, 3));

        const SceneSeriesLook &flat = series(w, 0).look;
        QCOMPARE(flat.drawMode, 1);
        QVERIFY(flat.flatShading);
        QVERIFY(!flat.gradient);
        QCOMPARE(flat.color.rgb(), QColor(70, 130, 180).rgb());

        const SceneSeriesLook &ramp = series(w, 1).look;
        QVERIFY(ramp.gradient);
        QCOMPARE(ramp.stops.size(), 3);
        // The opacity has to reach all stops of the gradient, because a gradient doesn't use the
        // plain colour. QColor keeps alpha in 16 bits, so 0.5 comes back slightly off and needs
        // the tolerance.
        for (const QGradientStop &stop : ramp.stops)
            QVERIFY(std::abs(stop.second.alphaF() - 0.5) < 1e-3);
        // The ramp starts at a darker shade of the chosen colour: darker(160) divides the
        // brightness by 1.6, taking 100 to about 62. rgb() leaves alpha out, so the opacity
        // doesn't disturb the comparison.
        QCOMPARE(ramp.stops[0].second.rgb(), QColor(100, 100, 100).darker(160).rgb());

        const SceneSeriesLook &hidden = series(w, 2).look;
        QCOMPARE(hidden.drawMode, 0); // an unknown draw mode changes nothing
        QVERIFY(!hidden.visible);
        // Opacity 3 is cut to 1, fully opaque.
        QCOMPARE(hidden.color.alphaF(), 1.0f);
    }

    // Changes are made in rising order of cost: looks alone keep all ids, a point style replaces
    // the markers, and smoothing replaces the surfaces because their rows change.
    void rebuilds_only_when_the_layout_or_markers_change()
    {
        GraphSurfaceWidget w;
        GraphPlotData d = grids(3, 3, 2);
        // The last member ties the overlay to a surface by index, here surface 0. Its two points
        // give the two markers counted below.
        d.overlays = {GraphPointSeriesData{QStringLiteral("o"), {{0, 0, 1}, {1, 1, 2}}, 0}};
        GraphPlotStyle st = styleOf({surface(0), surface(1)}, 1);
        w.setStyle(st);
        w.setData(d);
        const QList<SurfaceScene::SeriesId> surfaces = w.surfaceSeries();
        const QList<SurfaceScene::SeriesId> markers = w.markerSeries();
        QCOMPARE(markers.size(), 2);

        st.surfaceStyles[0].color = Qt::red;
        st.surfaceStyles[1].opacity = 0.2;
        st.surfaceStyles[1].drawMode = 2;
        st.surfaceStyles[0].colorMode = 1;
        w.setStyle(st);
        QCOMPARE(w.surfaceSeries(), surfaces);
        QCOMPARE(w.markerSeries(), markers);
        // The kept series must still have taken the new look, otherwise equal ids would also pass
        // for a style that was ignored.
        QCOMPARE(series(w, 1).look.drawMode, 2);

        // The colour of a marker is set when the marker is made, so a changed point style means
        // new markers while the surfaces stay untouched.
        st.pointStyles[0].color = Qt::blue;
        w.setStyle(st);
        QCOMPARE(w.surfaceSeries(), surfaces);
        QVERIFY(w.markerSeries() != markers);

        st.surfaceStyles[1].smoothing = 2;
        w.setStyle(st);
        QVERIFY(w.surfaceSeries() != surfaces);
        // Smoothing 2 puts one node between neighbours: 3 rows become (3 - 1) * 2 + 1 = 5.
        QCOMPARE(series(w, 1).rows.size(), 5);
    }

    void markers_of_points()
    {
        GraphSurfaceWidget w;
        GraphPlotData d = grids(3, 3, 2);
        // Overlay "a" belongs to surface 1 and has one point with a NaN, which gets no marker.
        // Overlay "b" has index -1, so it belongs to no surface but is drawn all the same.
        d.overlays = {GraphPointSeriesData{QStringLiteral("a"), {{0, 0, 0}, {2, 20, 10}, {1, std::nan(""), 1}}, 1},
                      GraphPointSeriesData{QStringLiteral("b"), {{1, 1, 1}}, -1}};
        // Points and source sets are filled as well, to show that overlays take precedence over
        // both.
        d.points = {{5, 5, 5}};
        d.sourceSets = {GraphIrregularSurfaceData{QStringLiteral("s"), {{1, 1, 1}}}};
        GraphPlotStyle st = styleOf({surface(0), surface(1)}, 2);
        st.pointStyles[0].size = 5.0;
        st.pointStyles[0].color = QColor(1, 2, 3);
        st.pointStyles[1].color = QColor(9, 9, 9);
        // Selecting surface 1 makes "a" its own overlay, so the first point style is the one
        // spread over all markers by the later setStyle call.
        st.selectedSurface = 1;
        w.setStyle(st);
        w.setData(d);
        // Overlays only: two finite points of "a", one of "b".
        QCOMPARE(w.markerSeries().size(), 3);
        // The first marker stands at (0, 0, 0), so its coordinates are pure offsets. It is a small
        // 3 x 3 grid with its peak at the centre node [1][1].
        const RecordingScene::Series &m = scene().series[w.markerSeries().first()];
        QCOMPARE(m.rows.size(), 3);
        // Size 5 acts as 0.1: half-widths 0.3 x 0.1 of the spans 2 and 20, lift and peak of 10.
        QCOMPARE(m.rows[1][2].x(), float(0 + 2 * 0.1 * 0.3));
        // Half-widths follow the span of their own axis, which keeps a marker in proportion: 0.06
        // in x against 0.6 in depth.
        QCOMPARE(m.rows[2][1].z(), float(0 + 20 * 0.1 * 0.3));
        // Corners are lifted by 0.015 above the point and the centre by 0.365. The 10 matches the
        // marked values, 0 to 10, and not the grids, whose values span 104. The casts are needed
        // because QVector3D holds floats.
        QCOMPARE(m.rows[0][0].y(), float(0.0015 * 10));
        QCOMPARE(m.rows[1][1].y(), float(0.0015 * 10 + 0.035 * 10));
        // Markers are made in their own overlay's colour; the next style gives every marker
        // the colour of the selected surface's own overlay.
        QCOMPARE(scene().series[w.markerSeries().last()].look.color, QColor(9, 9, 9));
        w.setStyle(st);
        for (SurfaceScene::SeriesId id : w.markerSeries())
            QCOMPARE(scene().series[id].look.color, QColor(1, 2, 3));
        // No overlay is tied to surface 0, so there is no colour to take over and the markers turn
        // light gray.
        st.selectedSurface = 0;
        w.setStyle(st);
        for (SurfaceScene::SeriesId id : w.markerSeries())
            QCOMPARE(scene().series[id].look.color, QColor(Qt::lightGray));

        // Without overlays: the extra points, else the selected surface's samples, else its nodes.
        d.overlays.clear();
        w.setData(d);
        QCOMPARE(w.markerSeries().size(), 1);
        d.points.clear();
        w.setData(d);
        QCOMPARE(w.markerSeries().size(), 1);
        d.sourceSets.clear();
        w.setData(d);
        // Surface 0 is selected by now, and its 3 x 3 grid gives one marker per node.
        QCOMPARE(w.markerSeries().size(), 9);
        // The first point style also governs markers that come from nodes, so hiding it removes
        // all nine.
        st.pointStyles[0].visible = false;
        w.setStyle(st);
        QVERIFY(w.markerSeries().isEmpty());
    }

    // The expected formats show two rules: decimals are held within 1 to 15 (0 gives 1, 20 gives
    // 15), and notations 0, 1 and 2 choose g, f and e, with g for an unknown one. A unit gets
    // parentheses just when it follows a title.
    void axis_titles_and_formats_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("notation");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("format");
        QTest::newRow("title and unit") << "I" << "mol/kg" << 4 << 0 << "I (mol/kg)" << "%.4g";
        QTest::newRow("unit alone") << "" << "mol/kg" << 0 << 1 << "mol/kg" << "%.1f";
        QTest::newRow("title alone") << "pH" << "" << 20 << 2 << "pH" << "%.15e";
        QTest::newRow("unknown notation") << "" << "" << 3 << 9 << "" << "%.3g";
    }
    void axis_titles_and_formats()
    {
        QFETCH(QString, title);
        QFETCH(QString, unit);
        QFETCH(int, decimals);
        QFETCH(int, notation);
        QFETCH(QString, shown);
        QFETCH(QString, format);
        GraphPlotFrame f;
        f.zAxis.title = title;
        f.zAxis.unit = unit;
        f.zAxis.decimals = decimals;
        f.zAxis.notation = notation;
        // An axis needs at least one segment, so 0 is raised to 1.
        f.zAxis.segments = 0;
        GraphSurfaceWidget w;
        w.setFrame(f);
        // The frame's z axis describes the values, which the scene draws upwards, so it arrives at
        // the scene's Y axis.
        const SceneAxisLook &height = scene().axes[SurfaceScene::AxisY];
        QCOMPARE(height.title, shown);
        QCOMPARE(height.titleVisible, !shown.isEmpty());
        QCOMPARE(height.labelFormat, format);
        QCOMPARE(height.segments, 1);
    }

    void axis_ranges()
    {
        GraphSurfaceWidget w;
        GraphPlotData d = grids(2, 2, 1);
        // The NaN has to be left out of the search for the extremes. The finite values 0.3 to 9.7
        // are then rounded outwards to 0 and 10.
        d.z[0] = {0.3, 9.7, 2, std::nan("")};
        w.setStyle(styleOf({surface(0)}));
        w.setData(d);
        // The values get the nice range 0..10 with the library's own adjustment off.
        QCOMPARE(scene().minimum[SurfaceScene::AxisY], 0.0f);
        QCOMPARE(scene().maximum[SurfaceScene::AxisY], 10.0f);
        QVERIFY(!scene().autoAdjust[SurfaceScene::AxisY]);

        GraphPlotFrame f;
        f.zAxis.autoRange = false;
        f.zAxis.min = 5;
        f.zAxis.max = 5;
        // A fixed range needs min below max. With 5 and 5 the call leaves the range in force
        // instead of passing on an empty axis.
        w.setFrame(f);
        QCOMPARE(scene().maximum[SurfaceScene::AxisY], 10.0f); // kept
        QVERIFY(!scene().autoAdjust[SurfaceScene::AxisY]);
        f.zAxis.min = -2;
        f.zAxis.max = 3;
        f.xAxis.labelsVisible = false;
        f.showGrid = false;
        f.tickLabelFontSize = 70;
        w.setFrame(f);
        QCOMPARE(scene().minimum[SurfaceScene::AxisY], -2.0f);
        QVERIFY(!scene().axes[SurfaceScene::AxisX].labelsVisible);
        QVERIFY(!scene().grid);
        // A font size of 70 is cut to 48.
        QCOMPARE(scene().font.pointSize(), 48);
        QVERIFY(scene().labelBackground);
    }

    // View values out of range are clamped and not refused. A rotation of 200 degrees becomes 180;
    // it isn't wrapped round to -160.
    void view_clamps()
    {
        GraphSurfaceWidget w;
        w.setCameraZoom(1000);
        QCOMPARE(scene().zoom, 500.0f);
        w.setCameraZoom(1);
        QCOMPARE(scene().zoom, 10.0f);
        w.setCameraVerticalRotation(-120);
        QCOMPARE(scene().yRotation, -90.0f);
        w.setCameraHorizontalRotation(200);
        QCOMPARE(scene().xRotation, 180.0f);

        // The ratio is read before any scaling, as the reference for the aspect: with all factors
        // at 1 the scene gets exactly this value.
        const double base = w.baseAspectRatio();
        w.setDisplayScaleFactors(1, 1, 1);
        QCOMPARE(scene().aspect, base);
        QCOMPARE(scene().horizontal, 1.0);
        // Factors are held within 0.05 and 20 before they are combined. Hence the aspect is 2 *
        // base / 20, a tenth of the base, and the horizontal ratio is 2 / 0.05 = 40, not 2 / 0.01
        // = 200.
        w.setDisplayScaleFactors(2, 0.01, 40);
        QCOMPARE(w.displayScaleY(), 0.05);
        QCOMPARE(w.displayScaleZ(), 20.0);
        QCOMPARE(scene().aspect, 2 * base / 20);
        QCOMPARE(scene().horizontal, 2 / 0.05);

        w.cameraSide();
        QCOMPARE(scene().preset, SurfaceScene::CameraLeft);
        QCOMPARE(scene().target, QVector3D(0, -0.12f, 0));
        w.cameraReset();
        QCOMPARE(scene().preset, SurfaceScene::CameraFrontLow);

        // The direct setters store nothing: the next style decides.
        w.setProjection(GraphProjectionOrthographic);
        QVERIFY(scene().orthographic);
        GraphPlotStyle st;
        st.shadowQuality = 12;
        st.selectionMode = 3;
        w.setStyle(st);
        QVERIFY(!scene().orthographic);
        // Shadow quality 12 is cut to 2, while selection mode 3 is within range and passes
        // unchanged.
        QCOMPARE(scene().shadow, 2);
        QCOMPARE(scene().selection, 3);
    }

    // A new theme brings its own grid, font and background, so the frame's and the style's
    // settings have to be applied after it. The values chosen here are meant to survive the change
    // of preset.
    void themes_are_applied_again_with_the_frame()
    {
        GraphSurfaceWidget w;
        GraphPlotFrame f;
        f.showGrid = false;
        f.tickLabelFontSize = 13;
        w.setFrame(f);
        GraphPlotStyle st;
        st.backgroundVisible = false;
        w.setStyle(st);
        // Counted after the first style, so that only the effect of repeating the same preset is
        // measured.
        const int changes = scene().themeChanges;
        w.setStyle(st); // the same preset leaves the theme alone
        QCOMPARE(scene().themeChanges, changes);

        st.themePreset = 5;
        w.setStyle(st);
        QCOMPARE(scene().theme, 5);
        QVERIFY(!scene().grid);
        QCOMPARE(scene().font.pointSize(), 13);
        QVERIFY(scene().labelBackground);
        QVERIFY(!scene().background);
        // A preset outside the known ones falls back to 0, through the style as well as through
        // setTheme().
        st.themePreset = 9;
        w.setStyle(st);
        QCOMPARE(scene().theme, 0);
        w.setTheme(GraphThemePreset(-1));
        QCOMPARE(scene().theme, 0);
    }

    // The second argument picks the direction: 0 is a height among the values, 1 a fixed x, and 3
    // names no direction and hides the plane. Surface 0 is hidden, so it must not add a contour.
    void slice_plane_and_contours()
    {
        GraphSurfaceWidget w;
        QSignalSpy changed(&w, &GraphSurfaceWidget::sliceContoursChanged);
        GraphPlotData d = grids(3, 3, 3);
        d.names[1] = QStringLiteral("  ");
        GraphPlotStyle st = styleOf({surface(0), surface(1), surface(2, 3)});
        st.surfaceStyles[0].visible = false;
        st.surfaceStyles[1].color = QColor(10, 20, 30, 40);
        w.setStyle(st);
        w.setData(d);

        // Beyond the values the plane sits at their top.
        w.setSlicePlane(true, 0, 1e9);
        // A reference, so the checks that follow read the scene's present plane. The height 204 is
        // the largest value of grid 2, 200 + 2 + 2.
        const RecordingScene::Series &plane = scene().plane;
        QCOMPARE(plane.rows[0][0], QVector3D(0, 204, 0));
        QVERIFY(plane.look.visible);
        QVERIFY(std::abs(plane.look.color.alphaF() - 0.35) < 1e-3);

        // Along x = 0.5: one profile per visible surface, on the grid it is drawn with.
        changed.clear();
        w.setSlicePlane(true, 1, 0.5);
        QCOMPARE(changed.size(), 1);
        const QList<GraphSliceContour> &c = w.sliceContours();
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0].surface, 1);
        // A name of blanks counts as missing, and the replacement counts from one: index 1 gives
        // "Surface 2".
        QCOMPARE(c[0].name, QStringLiteral("Surface 2"));
        // The contour drops the alpha of 40 and is drawn opaque, so it stays readable for a faint
        // surface.
        QCOMPARE(c[0].color, QColor(10, 20, 30));
        QCOMPARE(c[0].points.size(), 3);
        // A profile along fixed x has the data's y across. Its third point lies at y = 20, with
        // the value 100 + 0.5 + 2 = 102.5.
        QCOMPARE(c[0].points[2], QPointF(20, 100.5 + 2));
        QCOMPARE(c[1].name, QStringLiteral("S2"));
        // Surface 2 is smoothed by 3, so its profile has (3 - 1) * 4 + 1 = 9 points instead of 3.
        QCOMPARE(c[1].points.size(), 9);

        // Iso-lines at a height inside the values.
        w.setSlicePlane(true, 0, 101.5);
        // Height 101.5 lies within grid 1 (100 to 104) and below grid 2. The line i + j = 1.5
        // crosses four grid edges in three cells, and the three segments join into one line of
        // four points.
        QCOMPARE(w.sliceContours().size(), 1);
        QCOMPARE(w.sliceContours()[0].points.size(), 4);

        w.setSlicePlaneOpacity(7);
        QCOMPARE(scene().plane.look.color.alphaF(), 1.0f);

        changed.clear();
        w.setSlicePlane(true, 3, 0.5);
        QVERIFY(!scene().plane.look.visible);
        QVERIFY(w.sliceContours().isEmpty());
        // Clearing the contours is a change too and is signalled once, so a listener can empty its
        // own plot.
        QCOMPARE(changed.size(), 1);
        w.setSlicePlane(false, 0, 0);
        QVERIFY(w.sliceContours().isEmpty());
    }

    // The engine holds data, frame and style itself and hands them to a renderer it creates, so
    // replacing the renderer loses nothing.
    void engine_keeps_the_records_for_a_new_renderer()
    {
        GraphPlotEngine engine;
        GraphSurfaceWidget *first = engine.surfaceRenderer();
        QVERIFY(first);
        // An unsupported type is refused before the present renderer is touched, as the next check
        // shows.
        QVERIFY(!engine.createRenderer(GraphPlotType(1)));
        QCOMPARE(engine.surfaceRenderer(), first);
        QVERIFY(engine.setPlotType(GraphPlotSurface));
        QCOMPARE(engine.surfaceRenderer(), first);

        GraphPlotData empty;
        QVERIFY(!engine.setData(empty));
        GraphPlotFrame f;
        f.xAxis.title = QStringLiteral("pH");
        engine.setFrame(f);
        engine.setStyle(styleOf({surface(0), surface(1)}));
        QVERIFY(engine.setData(grids(2, 2, 2)));
        QCOMPARE(first->surfaceSeries().size(), 2);

        // Asking for the same type through createRenderer() replaces the renderer, whereas
        // setPlotType() above kept it. From here on the old pointer is just compared, not used.
        QVERIFY(engine.createRenderer(GraphPlotSurface));
        GraphSurfaceWidget *second = engine.surfaceRenderer();
        QVERIFY(second != first);
        QCOMPARE(second->surfaceSeries().size(), 2);
        QCOMPARE(scene().axes[SurfaceScene::AxisX].title, QStringLiteral("pH"));
    }

    // Surfaces handed in directly: a regular grid fills its series, anything else leaves it
    // empty; each keeps its visibility, and setSurfaces replaces what was there.
    void surfaces_handed_in_directly()
    {
        GraphSurfaceWidget w;
        GraphSurfaceData regular{0, true, {1, 2, 3}, {10, 20}, {{1, 2, 3}, {4, 5, 6}}};
        // The second row has two values for three x positions, so the surface doesn't form a grid.
        GraphSurfaceData ragged{0, true, {1, 2, 3}, {10, 20}, {{1, 2, 3}, {4, 5}}};
        // The rows are as complete as those of the regular surface, so its empty series comes from
        // the first member, the kind, alone. The false after it is the visibility.
        GraphSurfaceData scattered{1, false, {1, 2, 3}, {10, 20}, {{1, 2, 3}, {4, 5, 6}}};
        w.setSurfaces({regular, ragged, scattered});
        QCOMPARE(w.surfaceSeries().size(), 3);
        const SceneRows &rows = series(w, 0).rows;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].size(), 3);
        QCOMPARE(rows[1][2], QVector3D(3, 6, 20));
        QVERIFY(series(w, 1).rows.isEmpty());
        QVERIFY(series(w, 2).rows.isEmpty());
        QVERIFY(series(w, 0).look.visible);
        QVERIFY(!series(w, 2).look.visible);
        w.setSurfaces({regular});
        QCOMPARE(w.surfaceSeries().size(), 1);
        // The scene must have lost the three old series as well, not just the widget's list of
        // ids.
        QCOMPARE(scene().series.size(), 1);
    }

    void without_a_graph_nothing_is_drawn()
    {
        // A factory that returns null leaves the widget without a scene. The records must still be
        // stored and the setters must still be callable, while anything that needs a drawing
        // reports false, empty or null.
        SurfaceScene::setFactory([](QWidget *) { return std::unique_ptr<SurfaceScene>(); });
        {
            // The inner block ends the engine and its widget before the factory is put back.
            GraphPlotEngine engine;
            GraphSurfaceWidget *w = engine.surfaceRenderer();
            QVERIFY(!w->hasGraph());
            engine.setStyle(styleOf({surface(0)}));
            QVERIFY(!engine.setData(grids(2, 2, 1)));
            QCOMPARE(engine.currentData().nx, 2);
            QCOMPARE(w->currentData().nx, 2);
            w->setSlicePlane(true, 0, 1);
            w->setCameraZoom(50);
            w->setDisplayScaleFactors(3, 3, 3);
            QCOMPARE(w->displayScaleX(), 3.0);
            QVERIFY(w->sliceContours().isEmpty());
            QVERIFY(w->renderGraphImage(QSize(10, 10)).isNull());
        }
        // The factory is static and shared by all tests, so the recording one has to return for
        // whatever runs next.
        SurfaceScene::setFactory([](QWidget *parent) { return std::make_unique<RecordingScene>(parent); });
    }
};

// The class has Q_OBJECT in a source file, so the moc output is included below; without it the
// meta-object would be undefined at link time.
TOVU_TEST_MAIN(test_surface_renderer)
#include "test_surface_renderer.moc"
