#pragma once
// What the plots window hands to a three-dimensional surface plot, and the two interfaces it
// talks through: the provider that makes surface panels and grids scattered points, and the
// driver of one panel. The records follow the surface plot's own field by field, so the
// program's provider only copies them across; the window never includes the surface code.

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace surface_link {

struct XYZPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A named set of scattered points of one surface, before gridding.
struct IrregularSurfaceData
{
    QString name;
    QList<XYZPoint> points;
};

// A point overlay of one surface.
struct PointSeriesData
{
    QString name;
    QList<XYZPoint> points;
    int surfaceIndex = -1;  // position of its surface among the z grids
};

// Gridded surfaces: every z grid is nx·ny values, row-major (row = y index), over x and y.
struct PlotData
{
    int nx = 0;
    int ny = 0;
    QList<double> x;                 // nx values
    QList<double> y;                 // ny values
    QList<QList<double>> z;          // one grid per surface
    QList<QString> names;            // one per surface
    QList<XYZPoint> extraPoints;
    QList<PointSeriesData> overlays;
    QList<IrregularSurfaceData> sources;
};

struct AxisSettings
{
    QString title;
    QString unit;                // shown as "title (unit)" when not empty
    bool titleShown = true;
    bool labelsShown = true;
    bool autoRange = true;       // off: minimum to maximum
    double minimum = 0.0;
    double maximum = 1.0;
    int segments = 5;
    int decimals = 4;
    int notation = 0;            // 1 fixed, 2 exponential, otherwise general
    bool reversed = false;
};

struct PlotFrame
{
    QString title;
    QString subtitle;
    int titleSize = 16;
    int subtitleSize = 11;
    AxisSettings xAxis;
    AxisSettings yAxis;
    AxisSettings zAxis;
    int axisLabelSize = 14;
    int tickLabelSize = 11;
    int legendSize = 11;
    bool gridShown = true;
};

struct SurfaceSeriesStyle
{
    int surfaceIndex = 0;
    bool visible = true;
    int drawMode = 0;            // 0 surface, 1 wire mesh, 2 both
    int smoothing = 1;           // 0 flat, 1 smooth, 2..4 smooth on a refined grid
    double opacity = 1.0;
    QColor color;
    int colorMode = 0;           // 0 flat colour, 1 gradient by height
};

struct PointSeriesStyle
{
    bool visible = true;
    double markerSize = 0.03;
    QColor color;
    int last = 0;
};

// The look of a surface plot. The fields named lead*, mid* are handed over as they stand;
// the surface plot gives them their meaning.
struct PlotStyle
{
    int leadInt = 0;
    double leadScale = 1.0;
    int colorTheme = 2;
    bool themeOnSelectedOnly = false;
    int selectedSurface = 0;
    QList<SurfaceSeriesStyle> surfaceStyles;
    QList<PointSeriesStyle> pointStyles;
    int midInt1 = 0;
    int midInt2 = 10;
    double midReal1 = 1.0;
    double midReal2 = 0.0;
    bool midFlag1 = true;
    bool midFlag2 = false;
    int projection = 0;          // perspective
    double cameraZoom = 100.0;
    double cameraRotationH = 0.0;
    double cameraRotationV = 30.0;
    bool backgroundVisible = true;
    int shadowQuality = 2;
    int selectionMode = 1;
    int themePreset = 0;
    bool legendShown = true;
};

// The driver of one surface panel.
class driver
{
public:
    virtual ~driver() = default;
    virtual void setFrame(const PlotFrame &frame) = 0;
    virtual void setStyle(const PlotStyle &style) = 0;
    virtual void setData(const PlotData &data) = 0;
};

// Makes surface panels and grids scattered points. Without one installed the plots window
// opens no surface panel and says why.
class provider
{
public:
    // A new panel without parent; the widget emits signal_close_panel() from its Close button.
    // The driver lives as long as the widget.
    struct panel
    {
        QWidget *widget = nullptr;
        driver *surfaceDriver = nullptr;
    };

    virtual ~provider() = default;
    virtual panel make_panel() = 0;
    // Delaunay triangulation with linear interpolation on an nx by ny grid; empty plot data
    // (no x, y or z) when the points cannot be gridded.
    virtual PlotData delaunayLinear(const IrregularSurfaceData &points, int nx, int ny) = 0;
    // One grid per surface, all of one size over one box so that they share x and y; an empty
    // entry for a surface that cannot be gridded. This one grids each surface alone.
    virtual QList<PlotData> gridSets(const QList<IrregularSurfaceData> &surfaces, int nx, int ny);

    // The provider in force, or null.
    static provider *current();
    // Installs a provider (not owned); null removes it.
    static void install(provider *p);
};

} // namespace surface_link
