#pragma once
// One three-dimensional surface plot: its data, frame and style, the plot engine under a title
// and a subtitle, and under the plot the legend with the "Series" and "Data" tables. It lays the
// stored surface preferences over every frame and style it is given, colours the surfaces from
// eight colour themes, drives the renderer's slice plane and an optional plane view window, and
// exports and copies what it shows.
//
// The plots window hands a plot over in this order (the panel's driver() is this object):
//     driver->setFrame(frame);   // titles and axes
//     driver->setStyle(style);   // one surface style and one point style per surface
//     driver->setData(data);     // GraphGridGenerator::gridSets() of the sample sets
// Afterwards the panel changes copies of the records and hands them back through setFrame and
// setStyle; the change signals refresh its controls.

#include "surface3d/types/GraphPlotTypes.h"

#include <QWidget>

class ExportManager;
class GraphPlotEngine;
class GraphPlotLegend;
class GraphSlicePlaneView;
class GraphSurfaceWidget;
class QLabel;
class QTabWidget;
class QTableWidget;

class GraphSurfaceDriver : public QWidget
{
    Q_OBJECT

public:
    explicit GraphSurfaceDriver(QWidget *parent = nullptr);
    ~GraphSurfaceDriver() override;

    // Stores the data and shows it; false (without refreshing or signalling) when the engine
    // draws no surface of it. The data stays stored either way.
    bool setData(const GraphPlotData &data);
    // Stores the frame with the scope "surface" font sizes, grid flag and range mode over it.
    void setFrame(const GraphPlotFrame &frame);
    // Stores the style with the stored appearance over it, selection mode 1, and the surfaces
    // recoloured from the colour theme.
    void setStyle(const GraphPlotStyle &style);
    // newStyle with the per-series styling of the current plot carried over by surface name.
    GraphPlotStyle styleForReplot(const GraphPlotStyle &newStyle, const GraphPlotData &newData) const;

    const GraphPlotData &currentData() const { return plotData; }
    const GraphPlotFrame &currentFrame() const { return plotFrame; }
    const GraphPlotStyle &currentStyle() const { return plotStyle; }

    void refreshTitleLabels();
    void refreshInfoRegion();

    void cameraReset();
    void cameraTop();
    void cameraFront();
    void cameraSide();
    void cameraIsometric();
    void setProjection(GraphProjectionMode mode);
    void setCameraZoom(double zoom);
    void setCameraHorizontalRotation(double degrees);
    void setCameraVerticalRotation(double degrees);
    void setBackgroundVisible(bool visible);
    void setShadowQuality(GraphShadowQuality quality);
    void setSelectionMode(GraphSelectionMode mode);
    void setTheme(GraphThemePreset preset);

    // Axis 0 slices the heights, 1 the data's x, 2 the data's y.
    void setSlicePlane(bool enabled, int axis, double position);
    void updatePlaneViewContext();
    void setSlicePlaneOpacity(double opacity);
    void setDisplayScaleFactors(double x, double y, double z);
    // Opens (and raises) or closes the plane view window. It closes too when the window that
    // held the driver when it opened is closed.
    void setPlaneViewVisible(bool visible);
    GraphSlicePlaneView *planeView() const { return view; }
    int sliceAxis() const { return axis; }
    double slicePosition() const { return position; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Series list, legend and tables.
    QList<GraphSeriesDescriptor> seriesDescriptors() const;
    bool setSeriesVisible(GraphSeriesType type, int index, bool visible);
    void refreshLegend();
    void refreshSeriesTable();
    void refreshDataTable();
    GraphSeriesDescriptor descriptorForTableRow(int row) const;
    QList<GraphXYZPoint> sourcePointsForDescriptor(const GraphSeriesDescriptor &descriptor) const;

    // Export and clipboard. A failure other than a cancelled file dialog says why.
    // Writes what the content widget shows (titles, graph, legend and tables).
    bool exportPlot(ExportFormat format, double scale, bool transparentBackground);
    // The content widget as exported and copied, in device pixels; transparent leaves clear
    // everything behind the widgets' own drawing and the graph.
    QImage capture(bool transparent) const;
    bool copyImageToClipboard();
    bool copyDataToClipboard();
    // The copied text: "series\tx\ty\tz", then every point of every visible series.
    QString dataText() const;
    // The exported size of a capture at a scale (clamped to 0.25..8), each side at least 1.
    static QSize exportSize(const QSize &captured, double scale);

    // The parts, for the panel and tests.
    GraphPlotEngine *engine() const { return plotEngine; }
    // The renderer: the first surface renderer among the engine's descendants.
    GraphSurfaceWidget *renderer() const;
    QWidget *contentWidget() const { return content; }
    QWidget *informationRegion() const { return infoRegion; }
    GraphPlotLegend *legend() const { return plotLegend; }
    QTableWidget *seriesTable() const { return seriesTab; }
    QTableWidget *dataTable() const { return dataTab; }
    QLabel *titleLabel() const { return title; }
    QLabel *subtitleLabel() const { return subtitle; }

signals:
    void dataChanged();
    void frameChanged();
    void styleChanged();

private:
    // The series the legend and series table list: no overlay that belongs to a surface.
    QList<GraphSeriesDescriptor> listedSeries(bool visibleOnly) const;
    void applyInfoRegionRule();
    void onSeriesItemChanged(int row, int column);

    GraphPlotData plotData;
    GraphPlotFrame plotFrame;
    GraphPlotStyle plotStyle;

    QWidget *content = nullptr;
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;
    GraphPlotEngine *plotEngine = nullptr;
    QWidget *infoRegion = nullptr;
    GraphPlotLegend *plotLegend = nullptr;
    QTabWidget *tabs = nullptr;
    QTableWidget *seriesTab = nullptr;
    QTableWidget *dataTab = nullptr;
    ExportManager *exporter = nullptr;

    GraphSlicePlaneView *view = nullptr; // parent: the watched window
    QObject *watchedWindow = nullptr;
    double position = 0.0;
    int axis = 0;
};
