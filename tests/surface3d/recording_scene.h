/*
 * Keeps the latest state a renderer has pushed to its scene in public fields, with counters beside
 * some of them, so a test drives the code above and then compares fields. Little is checked or
 * computed: the setters overwrite, except where they copy a library habit that the order of calls
 * above depends on. The install object swaps the scene factory, so it has to exist before the
 * renderer under test is made. The newest scene is then reached through a static pointer that does
 * not own it.
 */
#pragma once
// A SurfaceScene that draws nothing and remembers every call, so the renderer and everything
// above it run headless. Installing one (RecordingSceneInstall) makes each new renderer get a
// fresh recording scene; RecordingScene::last is the newest.

#include "surface3d/SurfaceScene.h"

#include <QMap>
#include <QWidget>

struct RecordingScene : SurfaceScene
{
    struct Series {
        QString name;
        SceneRows rows;
        SceneSeriesLook look;
        int looks = 0; // setSeriesLook calls
    };

    explicit RecordingScene(QWidget *parent) : widget(new QWidget(parent)) { last = this; }
    ~RecordingScene() override
    {
        // An older scene that dies late must not wipe the pointer to a newer one. Once the newest
        // has gone the pointer is null, even if older scenes still live.
        if (last == this)
            last = nullptr;
        // Deleting a child widget takes it off its parent's list, so the parent does not delete it
        // again.
        delete widget;
    }

    QWidget *view() const override { return widget; }

    SeriesId addSeries(const QString &name, const SceneRows &rows) override
    {
        series.insert(nextId, {name, rows, {}, 0});
        ++added;
        // Returns the id the rows were stored under, then moves on. Ids start at 1 and are not
        // reused after a removal.
        return nextId++;
    }
    void setSeriesRows(SeriesId id, const SceneRows &rows) override { series[id].rows = rows; }
    void setSeriesLook(SeriesId id, const SceneSeriesLook &look) override
    {
        Series &s = series[id];
        // Only the draw mode is held back. After mode 1, a look with mode 7 replaces colour and
        // the rest but leaves the mode at 1.
        const int keep = s.look.drawMode;
        s.look = look;
        if (look.drawMode < 0 || look.drawMode > 2)
            s.look.drawMode = keep; // like the library: an unknown mode changes nothing
        ++s.looks;
    }
    void removeSeries(SeriesId id) override
    {
        series.remove(id);
        ++removed;
    }
    void setPlane(const SceneRows &corners, const QColor &color, bool visible) override
    {
        // Hiding the plane keeps its last corners and colour. The call is counted either way.
        if (visible) {
            plane.rows = corners;
            plane.look.color = color;
        }
        plane.look.visible = visible;
        ++plane.looks;
    }

    void setAxisLook(Axis axis, const SceneAxisLook &look) override { axes[axis] = look; }
    void setAxisRange(Axis axis, float min, float max) override
    {
        minimum[axis] = min;
        maximum[axis] = max;
    }
    void setAxisAutoAdjust(Axis axis, bool on) override { autoAdjust[axis] = on; }

    void setTheme(int chosen) override
    {
        // Like the library: a theme brings its own grid, font and backgrounds.
        theme = chosen;
        // Grid, font and backgrounds set before this call are lost, so a renderer has to apply its
        // own after the theme.
        ++themeChanges;
        grid = true;
        font = QFont(QStringLiteral("Arial"), 30);
        labelBackground = false;
        background = true;
    }
    void setGridVisible(bool on) override { grid = on; }
    QFont labelFont() const override { return font; }
    void setLabelFont(const QFont &f) override { font = f; }
    void setLabelBackgroundVisible(bool on) override { labelBackground = on; }
    void setBackgroundVisible(bool on) override { background = on; }

    void setOrthographic(bool on) override { orthographic = on; }
    void setShadowQuality(int quality) override { shadow = quality; }
    void setSelectionMode(int mode) override { selection = mode; }
    double aspectRatio() const override { return aspect; }
    void setAspectRatios(double a, double h) override
    {
        aspect = a;
        horizontal = h;
    }

    void setCameraPreset(CameraPreset p) override
    {
        preset = p;
        ++presets;
    }
    void setCameraTarget(const QVector3D &t) override { target = t; }
    void setCameraZoom(float z) override { zoom = z; }
    void setCameraXRotation(float d) override { xRotation = d; }
    void setCameraYRotation(float d) override { yRotation = d; }

    void requestRender() override { ++renders; }
    QImage renderImage(const QSize &size, bool) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // One opaque colour at the size asked for lets a test recognise the graph's area by a
        // single pixel.
        image.fill(fill);
        return image;
    }

    QWidget *widget;
    QMap<SeriesId, Series> series;
    Series plane; // the slice plane; looks counts its calls
    SeriesId nextId = 1;
    int added = 0;
    int removed = 0;
    SceneAxisLook axes[3];
    float minimum[3] = {0, 0, 0};
    float maximum[3] = {10, 10, 10};
    bool autoAdjust[3] = {true, true, true};
    int theme = 0;
    int themeChanges = 0;
    bool grid = true;
    QFont font = QFont(QStringLiteral("Arial"), 30);
    bool labelBackground = false;
    bool background = true;
    bool orthographic = false;
    // Stays -1 until the setter is called, which tells "not set" from quality 0.
    int shadow = -1;
    int selection = -1;
    double aspect = 2.0;
    double horizontal = 0.0;
    CameraPreset preset = CameraFrontLow;
    int presets = 0;
    QVector3D target;
    float zoom = 100;
    float xRotation = 0;
    float yRotation = 0;
    int renders = 0;
    QColor fill = QColor(200, 30, 30);

    static inline RecordingScene *last = nullptr;
};

// Every renderer made while this lives gets a recording scene.
struct RecordingSceneInstall
{
    RecordingSceneInstall()
    {
        SurfaceScene::setFactory([](QWidget *parent) { return std::make_unique<RecordingScene>(parent); });
    }
    // An empty factory ends the recording for renderers made later. Scenes already made are not
    // touched.
    ~RecordingSceneInstall() { SurfaceScene::setFactory({}); }
    // A copy would clear the factory in its destructor while the original still counts on it.
    RecordingSceneInstall(const RecordingSceneInstall &) = delete;
    RecordingSceneInstall &operator=(const RecordingSceneInstall &) = delete;
};
