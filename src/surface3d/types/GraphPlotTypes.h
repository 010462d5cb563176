#pragma once
// The value records a surface plot travels in: scattered samples, gridded surfaces, titles and
// axes, the look of surfaces and markers, series descriptors and slice contours. Every record is
// a plain aggregate; copies are cheap because the lists and strings are implicitly shared.
//
// Grids are row-major: the value of column i and row j of grid k is z[k][j * nx + i]. Every
// reader tests a grid with graphGridUsable() and skips one that fails.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>

// One sample or grid node: x and y across, z the value (height).
struct GraphXYZPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A named set of scattered samples, the input of the gridding.
struct GraphIrregularSurfaceData {
    QString name;                // the plotted variable
    QList<GraphXYZPoint> points; // any order; points with a non-finite coordinate are ignored
};

// Markers drawn over the surfaces.
struct GraphPointSeriesData {
    QString name;                // empty: a numbered default where it is shown
    QList<GraphXYZPoint> points;
    int surfaceIndex = -1;       // -1 a free overlay; else the position of the surface style it belongs to
};

// Everything that is plotted; all grids share nx, ny, x and y.
struct GraphPlotData {
    int nx = 0;                             // grid columns
    int ny = 1;                             // grid rows
    QList<double> x;                        // nx column coordinates, ascending
    QList<double> y;                        // ny row coordinates, ascending
    QList<QList<double>> z;                 // one nx*ny grid per surface
    QList<QString> names;                   // name of grid k
    QList<GraphXYZPoint> points;            // extra markers, drawn when there are no overlays
    QList<GraphPointSeriesData> overlays;
    QList<GraphIrregularSurfaceData> sourceSets; // the scattered sets, indexed like z
};

// One axis of a frame.
struct GraphAxisSettings {
    QString title;
    QString unit;                // shown as "title (unit)"
    bool titleVisible = true;
    bool labelsVisible = true;   // "Show tick marks"
    bool autoRange = true;       // false: min and max, when finite and min < max
    double min = 0.0;
    double max = 1.0;
    int segments = 5;            // readers use at least 1
    int decimals = 4;            // readers clamp to 1..15
    int notation = 0;            // 1 fixed, 2 scientific, else general
    bool reversed = false;
};

// Titles, axes and font sizes (points) of a plot.
struct GraphPlotFrame {
    QString title;
    QString subtitle;
    int titleFontSize = 16;
    int subtitleFontSize = 11;
    GraphAxisSettings xAxis;     // the data's x, the graph's X axis
    GraphAxisSettings yAxis;     // the data's y, the graph's depth axis
    GraphAxisSettings zAxis;     // the values, the graph's height axis
    int axisLabelFontSize = 14;
    int tickLabelFontSize = 11;
    int legendFontSize = 11;
    bool showGrid = true;
};

// The look of one surface.
struct GraphSurfaceSeriesStyle {
    int surfaceIndex = 0;        // which grid of GraphPlotData::z this style draws
    bool visible = true;
    int drawMode = 0;            // 0 surface, 1 mesh, 2 surface and mesh
    int smoothing = 1;           // 0 flat, 1 smooth, 2..4 smooth on a grid refined by 2, 4 or 8
    double opacity = 1.0;        // read through graphOpacity()
    QColor color = QColor(70, 130, 180); // an invalid colour draws as (70, 130, 180)
    int colorMode = 0;           // 0 flat, 1 gradient by height
};

// The look of one overlay; element i belongs to overlay i of the data.
struct GraphPointSeriesStyle {
    bool visible = true;
    double size = 0.03;          // fraction of the data span, clamped to 0.002..0.1
    QColor color = QColor(Qt::lightGray);
    int extra = 0;               // carried; only compared to notice a changed style
};

// The look and view of one plot.
struct GraphPlotStyle {
    int tag = 0;                          // carried
    double factor = 1.0;                  // carried
    int colorTheme = 2;                   // the driver's colour table (GraphThemePreset value)
    bool colorThemeSelectedOnly = false;  // recolour only the selected surface
    int selectedSurface = 0;              // a position in surfaceStyles, clamped by readers
    QList<GraphSurfaceSeriesStyle> surfaceStyles;
    QList<GraphPointSeriesStyle> pointStyles; // parallel to GraphPlotData::overlays
    int carriedInt1 = 0;                  // carried
    int carriedInt2 = 10;                 // carried
    double carriedDouble1 = 1.0;          // carried
    double carriedDouble2 = 0.0;          // carried
    bool carriedFlag1 = true;             // carried
    bool carriedFlag2 = false;            // carried
    int projection = 0;                   // 1 orthographic, else perspective
    double zoom = 100.0;                  // 10..500
    double horizontalRotation = 0.0;      // degrees, -180..180
    double verticalRotation = 30.0;       // degrees
    bool backgroundVisible = true;
    int shadowQuality = 2;                // GraphShadowQuality
    int selectionMode = 1;                // GraphSelectionMode; the driver keeps 1
    int themePreset = 0;                  // the renderer's built-in theme, 0..7
    bool showLegend = true;
};

enum GraphSeriesType { GraphSeriesSurface = 0, GraphSeriesPoints = 1 };

// One entry of the series list, the legend and the series table.
struct GraphSeriesDescriptor {
    GraphSeriesType type = GraphSeriesSurface;
    int index = -1;      // surface: position of its style; points: position of the overlay
    int dataIndex = -1;  // surface: the style's surfaceIndex; points: the overlay position
    QString name;
    bool visible = true;
    QColor color;        // invalid when the series has no style colour
};

// One curve where the slice plane cuts a surface, in the plane's own coordinates.
struct GraphSliceContour {
    int surface = 0;        // position of the surface's style
    QString name;
    QColor color;           // opaque
    QList<QPointF> points;  // at least two
};

enum GraphThemePreset {
    GraphThemeQtGreen = 0,
    GraphThemeQtGreenNeon = 1,
    GraphThemeMixedSeries = 2,
    GraphThemeOrangeSeries = 3,
    GraphThemeYellowSeries = 4,
    GraphThemeBlueSeries = 5,
    GraphThemePurpleSeries = 6,
    GraphThemeGreySeries = 7
};

enum GraphProjectionMode { GraphProjectionPerspective = 0, GraphProjectionOrthographic = 1 };

enum GraphShadowQuality {
    GraphShadowNone = 0,
    GraphShadowLow = 1,
    GraphShadowMedium = 2,
    GraphShadowHigh = 3,
    GraphShadowSoftLow = 4,
    GraphShadowSoftMedium = 5,
    GraphShadowSoftHigh = 6
};

enum GraphSelectionMode {
    GraphSelectionNone = 0,
    GraphSelectionItem = 1,
    GraphSelectionRow = 2,
    GraphSelectionColumn = 3
};

enum GraphPlotType { GraphPlotSurface = 0 };

enum ExportFormat {
    ExportPng = 0,
    ExportJpg = 1,
    ExportPdf = 2,
    ExportSvg = 3,
    ExportDelimitedText = 4
};

// Whether grid k of data can be read: a full nx by ny grid with its coordinates.
inline bool graphGridUsable(const GraphPlotData &data, int k)
{
    return data.nx > 1 && data.ny > 1 && data.x.size() == data.nx && data.y.size() == data.ny &&
           k >= 0 && k < data.z.size() && data.z.at(k).size() == qsizetype(data.nx) * data.ny;
}

// An opacity as every reader takes it: within 0..1, and the fallback for one that is not a number.
inline double graphOpacity(double opacity, double fallback = 1.0)
{
    return std::isnan(opacity) ? fallback : std::clamp(opacity, 0.0, 1.0);
}
