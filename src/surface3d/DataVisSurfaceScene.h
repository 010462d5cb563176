#pragma once
// The surface scene on Qt Data Visualization: a Q3DSurface in a window container. It bridges
// what the library does differently from the renderer's calls: hidden tick labels through a
// formatter that writes nothing, one font for labels and titles (on the library's larger scale),
// camera presets and selection flags mapped by name, elevation kept at 0..90, zoom framed so 100
// shows the whole box, a vertical plane given a sliver of width so it is drawn, and the theme's
// grid, font and backgrounds left to the caller after a theme change.
//
// Opacity: the library does not blend surface series (a colour with alpha comes out in stray
// colours and still hides what lies behind), but it does blend custom items. A surface below full
// opacity is therefore drawn as a custom item: its mesh (SurfaceMesh) written to a file of a
// temporary folder, as the item reads it, and a texture of its colours at their alpha; its series
// stays hidden, or shows its wireframe for "surface and wireframe". The mesh is made when first
// needed and kept while the rows stay, so later changes of opacity or colour only swap the
// texture. The slice plane is such an item too.
//
// The graph's renderer knows its items and series by address until it next draws: one freed
// before then could have its address taken by a new one, which would be drawn with what the
// renderer kept of the old one (one surface in another's colour or place). Items and series
// taken off the graph are therefore freed only once it has drawn, on screen or into an image.

#include "SurfaceMesh.h"
#include "SurfaceScene.h"

#include <QHash>
#include <QImage>

#include <memory>

class Q3DSurface;
class QCustom3DItem;
class QSurface3DSeries;
class QTemporaryDir;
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
    QSurface3DSeries *series(SeriesId id) const;
    QValue3DAxis *axis(Axis axis) const;
    // The slice plane's item; null until a plane was asked for.
    QCustom3DItem *planeItem() const { return plane; }
    // The item that draws a series translucent; null while it is drawn as a series.
    QCustom3DItem *translucentItem(SeriesId id) const;

private:
    // One series with what it was given, and its translucent item when it has one.
    struct Entry {
        QSurface3DSeries *series = nullptr;
        SceneRows rows;
        SceneSeriesLook look;
        bool looked = false;         // a look was applied
        QCustom3DItem *item = nullptr; // owned by the graph
        QImage texture;              // the item's
        QString meshFile;
        bool meshCurrent = false;    // the item's mesh is of these rows, shading and mirroring
        SurfaceMeshBox box;
    };

    void fill(QSurface3DSeries *series, const SceneRows &rows) const;
    // The series' library look, then its translucent item shown or hidden.
    void applyLook(Entry &e);
    // Shows the item over its mesh, made anew when not current, with the look's texture; false
    // when no mesh could be made.
    bool showTranslucent(Entry &e);
    void dropItem(Entry &e);
    // Takes the item off the graph; it is freed after the graph's next frame, as removed series are.
    void retire(QCustom3DItem *item);
    void freeRetired();
    // The graph drawn into an image, as it stands now.
    QImage draw(const QSize &size);
    // A new item over the mesh with the texture, in the graph in place of old (which may be null).
    QCustom3DItem *replaceItem(QCustom3DItem *old, const QString &meshFile, const QImage &texture);
    std::array<bool, 3> mirroredAxes() const;
    // Places the plane item over its corners.
    void placePlane();
    // The length of each axis's range, in axis units.
    QVector3D axisSpans() const;

    Q3DSurface *surface = nullptr; // owned by the container
    QWidget *container = nullptr;  // child of the parent widget
    QHash<SeriesId, Entry> entries;
    SeriesId nextId = 1;
    std::unique_ptr<QTemporaryDir> meshDir; // made with the first translucent surface
    int meshFiles = 0;                      // names every mesh file anew: the library caches by name
    QList<QCustom3DItem *> retired; // off the graph, owned here until it has drawn a frame
    QList<QSurface3DSeries *> retiredSeries; // likewise
    QCustom3DItem *plane = nullptr; // owned by the graph
    SceneRows planeCorners;
    int planeMesh = -1;             // which square: flat in height, across or depth
    QColor planeColor;
};
