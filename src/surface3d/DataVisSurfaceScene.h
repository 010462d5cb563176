#pragma once
// The surface scene on Qt Data Visualization: a Q3DSurface in a window container. It bridges
// what the library does differently from the renderer's calls: hidden tick labels through a
// formatter that writes nothing, one font for labels and titles (on the library's larger scale),
// camera presets and selection flags mapped by name, elevation kept at 0..90, zoom framed so 100
// shows the whole box, a vertical plane given a sliver of width so it is drawn, and the theme's
// grid, font and backgrounds left to the caller after a theme change.
//
// Opacity: the library does not blend surface series. A colour with alpha is painted into the
// series' colour texture over memory it never cleared, so such a surface comes out in stray
// colours and still hides what lies behind it. Series are therefore drawn opaque; the slice plane
// is a custom item, which the library does blend.

#include "SurfaceScene.h"

#include <QHash>

class Q3DSurface;
class QCustom3DItem;
class QSurface3DSeries;
class QValue3DAxis;

class DataVisSurfaceScene : public SurfaceScene
{
public:
    explicit DataVisSurfaceScene(QWidget *parent);
    ~DataVisSurfaceScene() override;
    DataVisSurfaceScene(const DataVisSurfaceScene &) = delete;
    DataVisSurfaceScene &operator=(const DataVisSurfaceScene &) = delete;

    QWidget *view() const override { return container; }

    SeriesId addSeries(const QString &name, const SceneRows &rows) override;
    void setSeriesRows(SeriesId id, const SceneRows &rows) override;
    void setSeriesLook(SeriesId id, const SceneSeriesLook &look) override;
    void removeSeries(SeriesId id) override;
    void setPlane(const SceneRows &corners, const QColor &color, bool visible) override;

    void setAxisLook(Axis axis, const SceneAxisLook &look) override;
    void setAxisRange(Axis axis, float min, float max) override;
    void setAxisAutoAdjust(Axis axis, bool on) override;

    void setTheme(int preset) override;
    void setGridVisible(bool on) override;
    QFont labelFont() const override;
    void setLabelFont(const QFont &font) override;
    void setLabelBackgroundVisible(bool on) override;
    void setBackgroundVisible(bool on) override;

    void setOrthographic(bool on) override;
    void setShadowQuality(int quality) override;
    void setSelectionMode(int mode) override;
    double aspectRatio() const override;
    void setAspectRatios(double aspect, double horizontal) override;

    void setCameraPreset(CameraPreset preset) override;
    void setCameraTarget(const QVector3D &target) override;
    void setCameraZoom(float zoom) override;
    void setCameraXRotation(float degrees) override;
    void setCameraYRotation(float degrees) override;

    void requestRender() override;
    QImage renderImage(const QSize &size, bool transparent) override;

    // The library objects, for tests that look at what was drawn.
    Q3DSurface *graph() const { return surface; }
    QSurface3DSeries *series(SeriesId id) const { return seriesById.value(id); }
    QValue3DAxis *axis(Axis axis) const;
    // The slice plane's item; null until a plane was asked for.
    QCustom3DItem *planeItem() const { return plane; }

private:
    void fill(QSurface3DSeries *series, const SceneRows &rows) const;
    // Places the plane item over its corners.
    void placePlane();

    Q3DSurface *surface = nullptr; // owned by the container
    QWidget *container = nullptr;  // child of the parent widget
    QHash<SeriesId, QSurface3DSeries *> seriesById;
    SeriesId nextId = 1;
    QCustom3DItem *plane = nullptr; // owned by the graph
    SceneRows planeCorners;
    int planeMesh = -1;             // which square: flat in height, across or depth
};
