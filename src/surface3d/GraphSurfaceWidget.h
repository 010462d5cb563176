#pragma once
// The renderer of one surface plot. It keeps its own copies of data, frame and style and turns
// them into series, axes, theme and camera settings of its SurfaceScene: one series per surface
// style whose grid is usable (refined for smoothing 2..4), a small pyramid per marked point, and
// a translucent slice plane whose cuts through the surfaces it reports as contours.
//
// Axis mapping: the data's x runs along the graph's X axis, the data's y along its depth (Z)
// and the values along its height (Y); a point (x, y, z) is drawn at (x, z, y).
//
// Without a scene (no OpenGL here) every setter still stores its values and nothing is drawn.

#include "surface3d/types/GraphPlotTypes.h"
#include "SurfaceScene.h"

#include <QWidget>

#include <memory>

// A surface handed in directly; used only by setSurfaces() and addSurface(), which nothing calls.
struct GraphSurfaceData {
    int kind = 0;                 // 0 a regular grid
    bool visible = true;
    QList<double> x;
    QList<double> y;
    QList<QList<double>> zRows;   // one row of x.size() values per y
};

class GraphSurfaceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GraphSurfaceWidget(QWidget *parent = nullptr);
    ~GraphSurfaceWidget() override;

    // Stores the data and rebuilds surfaces and markers; false when no surface series results
    // (the surfaces shown before stay when the data holds no grid at all).
    bool setData(const GraphPlotData &data);
    void setFrame(const GraphPlotFrame &frame);
    void setStyle(const GraphPlotStyle &style);
    // These apply without storing anything in the style.
    void setTheme(GraphThemePreset preset);
    void setProjection(GraphProjectionMode mode);
    void setBackgroundVisible(bool visible);
    void setShadowQuality(GraphShadowQuality quality);
    void setSelectionMode(GraphSelectionMode mode);
    // Stretches the graph box along X, Y (depth) and Z (height); each factor within 0.05..20.
    void setDisplayScaleFactors(double x, double y, double z);

    void cameraReset();
    void cameraTop();
    void cameraFront();
    void cameraSide();
    void cameraIsometric();
    void setCameraZoom(double zoom);                 // 10..500
    void setCameraHorizontalRotation(double degrees); // -180..180
    void setCameraVerticalRotation(double degrees);   // -90..90

    bool rebuildSurfaceData();
    void rebuildDataPointMarkers();
    void clearSurfaces();
    void clearDataPointMarkers();
    void applyFrame();
    void applyAxis(SurfaceScene::Axis axis, const GraphAxisSettings &settings, double dataMin,
                   double dataMax, bool dataValid);
    void applyStyle();
    void requestGraphRender();

    // "title (unit)", or whichever of the two is not empty.
    static QString axisTitle(const GraphAxisSettings &settings);
    // printf format of the tick labels, such as "%.4g".
    static QString axisLabelFormat(const GraphAxisSettings &settings);

    // The slice plane: axis 0 cuts the heights (iso-lines), 1 the data's x, 2 the data's y; any
    // other axis is no slice. The position is clamped into its axis's range when used.
    void setSlicePlane(bool enabled, int axis, double position);
    void setSlicePlaneOpacity(double opacity);
    void updateSlicePlane();
    void updateSliceContours();
    void clearSliceContours();
    const QList<GraphSliceContour> &sliceContours() const { return contours; }

    // Surfaces handed in directly: a new series each, filled by loadRegularGrid for kind 0.
    void setSurfaces(const QList<GraphSurfaceData> &surfaces);
    void addSurface(const GraphSurfaceData &surface);
    // One row per y value with the points (x[i], zRows[j][i], y[j]) into the series; nothing
    // unless x, y and the rows are not empty and every row holds one value per x.
    void loadRegularGrid(SurfaceScene::SeriesId series, const GraphSurfaceData &surface);
    // Does nothing: scattered samples are gridded before they reach the renderer.
    void loadScatteredSurface(SurfaceScene::SeriesId series, const GraphSurfaceData &surface);

    // What the renderer holds, for its owners and tests.
    bool hasGraph() const { return scene != nullptr; }
    SurfaceScene *graphScene() const { return scene.get(); }
    const GraphPlotData &currentData() const { return plotData; }
    const GraphPlotFrame &currentFrame() const { return plotFrame; }
    const GraphPlotStyle &currentStyle() const { return plotStyle; }
    const QList<SurfaceScene::SeriesId> &surfaceSeries() const { return surfaceIds; }
    const QList<SurfaceScene::SeriesId> &markerSeries() const { return markerIds; }
    double displayScaleX() const { return scaleX; }
    double displayScaleY() const { return scaleY; }
    double displayScaleZ() const { return scaleZ; }
    double baseAspectRatio() const { return baseAspect; }

    // The graph as an image of the given pixel size; null without a graph.
    // Transparent: clear where the graph shows only its window, translucent surfaces with their
    // alpha.
    QImage renderGraphImage(const QSize &size, bool transparent = false) const;

signals:
    // After every change of the contour list, also when it stays empty.
    void sliceContoursChanged();

private:
    void applyThemeFrame();
    void applyPresetCamera(SurfaceScene::CameraPreset preset);
    void addMarkers(const QList<GraphXYZPoint> &points, const GraphPointSeriesStyle &pointStyle);

    std::unique_ptr<SurfaceScene> scene;
    QList<SurfaceScene::SeriesId> surfaceIds;
    QList<SurfaceScene::SeriesId> markerIds;

    GraphPlotData plotData;
    GraphPlotFrame plotFrame;
    GraphPlotStyle plotStyle;

    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    double baseAspect = 2.0;

    bool sliceEnabled = false;
    int sliceAxis = 0;
    double slicePosition = 0.0;
    double planeOpacity = 0.35;
    QList<GraphSliceContour> contours;
};
