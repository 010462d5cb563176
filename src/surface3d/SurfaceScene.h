#pragma once
// The one place where the surface renderer meets the 3-D graph library. The renderer speaks in
// these calls; SurfaceScene::create() makes the Qt Data Visualization scene where OpenGL works
// and nothing where it does not (the renderer then has no graph and only keeps its records).
// Tests install a factory of their own, so the renderer and everything above it run headless.

#include <QColor>
#include <QFont>
#include <QGradientStops>
#include <QImage>
#include <QList>
#include <QString>
#include <QVector3D>

#include <functional>
#include <memory>

class QWidget;

// Graph positions of one surface, row by row: (across, height, depth).
using SceneRows = QList<QList<QVector3D>>;

// How one surface series is drawn.
struct SceneSeriesLook {
    int drawMode = 0;          // 0 surface, 1 wireframe, 2 surface and wireframe
    bool flatShading = false;
    bool gradient = false;     // coloured by height through stops, else one colour
    QColor color;              // the one colour (alpha is the opacity; see DataVisSurfaceScene)
    QGradientStops stops;      // the height gradient
    bool visible = true;
};

// Title and labels of one axis.
struct SceneAxisLook {
    QString title;
    bool titleVisible = true;
    bool labelsVisible = true;
    bool reversed = false;
    QString labelFormat;       // printf style, such as "%.4g"
    int segments = 5;
};

class SurfaceScene
{
public:
    // The graph's axes: across (the data's x), height (the values) and depth (the data's y).
    enum Axis { AxisX = 0, AxisY = 1, AxisZ = 2 };
    // The camera views the renderer asks for.
    enum CameraPreset { CameraFrontLow, CameraFront, CameraLeft, CameraIsometricRight, CameraDirectlyAbove };
    using SeriesId = int;
    using Factory = std::function<std::unique_ptr<SurfaceScene>(QWidget *parent)>;

    virtual ~SurfaceScene();

    // The widget showing the graph, a child of the parent given to create().
    virtual QWidget *view() const = 0;

    // A new series with its points; ids are never reused.
    virtual SeriesId addSeries(const QString &name, const SceneRows &rows) = 0;
    virtual void setSeriesRows(SeriesId id, const SceneRows &rows) = 0;
    virtual void setSeriesLook(SeriesId id, const SceneSeriesLook &look) = 0;
    // Takes the series off the graph and frees it.
    virtual void removeSeries(SeriesId id) = 0;

    // The slice plane: a flat rectangle given by its corners in graph positions (two rows of
    // two), in a colour whose alpha is its opacity. Drawn blended with what lies behind it.
    virtual void setPlane(const SceneRows &corners, const QColor &color, bool visible) = 0;

    virtual void setAxisLook(Axis axis, const SceneAxisLook &look) = 0;
    virtual void setAxisRange(Axis axis, float min, float max) = 0;
    virtual void setAxisAutoAdjust(Axis axis, bool on) = 0;

    // A built-in colour theme, 0..7. It resets the grid, label font and backgrounds: the caller
    // applies those again afterwards.
    virtual void setTheme(int preset) = 0;
    virtual void setGridVisible(bool on) = 0;
    // The font of tick labels and axis titles alike.
    virtual QFont labelFont() const = 0;
    virtual void setLabelFont(const QFont &font) = 0;
    virtual void setLabelBackgroundVisible(bool on) = 0;
    virtual void setBackgroundVisible(bool on) = 0;

    virtual void setOrthographic(bool on) = 0;
    // 0 none, 1 low, 2 medium, 3 high, 4 soft low, 5 soft medium, 6 soft high.
    virtual void setShadowQuality(int quality) = 0;
    // 0 none, 1 item, 2 row, 3 column.
    virtual void setSelectionMode(int mode) = 0;
    virtual double aspectRatio() const = 0;
    virtual void setAspectRatios(double aspect, double horizontal) = 0;

    virtual void setCameraPreset(CameraPreset preset) = 0;
    virtual void setCameraTarget(const QVector3D &target) = 0;
    virtual void setCameraZoom(float zoom) = 0;
    // Degrees about the vertical axis.
    virtual void setCameraXRotation(float degrees) = 0;
    // Degrees of elevation; the graph library keeps a surface at 0..90.
    virtual void setCameraYRotation(float degrees) = 0;

    virtual void requestRender() = 0;
    // The graph drawn into an image of the given size in pixels; null when it cannot be drawn.
    // Transparent: the window left clear and what lets it show through (a translucent surface)
    // with its alpha.
    virtual QImage renderImage(const QSize &size, bool transparent) = 0;

    // The scene for a renderer: the installed factory's, else a Data Visualization scene when
    // OpenGL works, else none.
    static std::unique_ptr<SurfaceScene> create(QWidget *parent);
    // Installs a factory (tests); an empty one goes back to the default.
    static void setFactory(Factory factory);
    // Whether a graph can be made here: a windowing platform (not offscreen or minimal) on which
    // an OpenGL context can be created. Asked once per process.
    static bool openGLAvailable();
};
