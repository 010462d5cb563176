#pragma once
// Hosts the renderer of a plot type (only the surface renderer, type 0) and keeps copies of the
// last data, frame and style, so a renderer made later starts from the current state. Data,
// frame, style, camera and view calls are passed on; they do nothing without a renderer.

#include "surface3d/types/GraphPlotTypes.h"

#include <QWidget>

class GraphSurfaceWidget;

class GraphPlotEngine : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPlotEngine(QWidget *parent = nullptr);

    // A new renderer of the type, given frame, style and (when it has any) data in that order;
    // false for an unknown type (the renderer stays) or when the renderer refuses the data.
    bool createRenderer(GraphPlotType type);
    // True at once when the type is current and a renderer exists.
    bool setPlotType(GraphPlotType type);

    // Stores the data; the renderer's answer, false without one.
    bool setData(const GraphPlotData &data);
    void setFrame(const GraphPlotFrame &frame);
    void setStyle(const GraphPlotStyle &style);

    void cameraReset();
    void cameraTop();
    void cameraFront();
    void cameraSide();
    void cameraIsometric();
    void setCameraZoom(double zoom);
    void setCameraHorizontalRotation(double degrees);
    void setCameraVerticalRotation(double degrees);
    void setProjection(GraphProjectionMode mode);
    void setBackgroundVisible(bool visible);
    void setShadowQuality(GraphShadowQuality quality);
    void setSelectionMode(GraphSelectionMode mode);
    void setTheme(GraphThemePreset preset);

    GraphPlotType plotType() const { return type; }
    GraphSurfaceWidget *surfaceRenderer() const { return surface; }
    const GraphPlotData &currentData() const { return plotData; }
    const GraphPlotFrame &currentFrame() const { return plotFrame; }
    const GraphPlotStyle &currentStyle() const { return plotStyle; }

private:
    GraphPlotType type = GraphPlotSurface;
    QWidget *renderer = nullptr;
    GraphSurfaceWidget *surface = nullptr;
    GraphPlotData plotData;
    GraphPlotFrame plotFrame;
    GraphPlotStyle plotStyle;
};
