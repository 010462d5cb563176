/*
 * Hosts one surface widget in a layout and forwards every setting to it. Data, frame and style are
 * also stored here, so createRenderer can hand them to a new widget. Camera, projection,
 * background, shadow, selection and theme settings are only passed on, so they have to be set
 * again after the widget is replaced.
 */
#include "GraphPlotEngine.h"

#include "GraphSurfaceWidget.h"

#include <QVBoxLayout>

GraphPlotEngine::GraphPlotEngine(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    if (!qobject_cast<QVBoxLayout *>(layout())) {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
    }
    // Comes last because createRenderer adds the widget to the layout made above.
    createRenderer(GraphPlotSurface);
}

bool GraphPlotEngine::createRenderer(GraphPlotType newType)
{
    // An unsupported type is refused before anything is torn down, so the current renderer stays
    // in use.
    if (newType != GraphPlotSurface)
        return false;
    if (renderer) {
        layout()->removeWidget(renderer);
        // The old widget is deleted later by the event loop, so both pointers, which refer to the
        // same object, are cleared now.
        renderer->deleteLater();
        renderer = nullptr;
        surface = nullptr;
    }
    surface = new GraphSurfaceWidget(this);
    renderer = surface;
    surface->setMinimumSize(0, 0);
    surface->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout()->addWidget(surface);
    type = newType;
    surface->setFrame(plotFrame);
    surface->setStyle(plotStyle);
    // Without grids or source sets there is nothing to show yet, and creation counts as a success;
    // otherwise the result is that of the widget's setData.
    if (!plotData.z.isEmpty() || !plotData.sourceSets.isEmpty())
        return surface->setData(plotData);
    return true;
}

bool GraphPlotEngine::setPlotType(GraphPlotType newType)
{
    // Asking for the current type again keeps the widget, and with it the camera and the other
    // settings not stored here.
    if (newType == type && renderer)
        return true;
    return createRenderer(newType);
}

bool GraphPlotEngine::setData(const GraphPlotData &d)
{
    // The data is stored before the widget sees it, so it is kept for the next renderer even when
    // this call returns false.
    plotData = d;
    return surface ? surface->setData(plotData) : false;
}

void GraphPlotEngine::setFrame(const GraphPlotFrame &f)
{
    plotFrame = f;
    if (surface)
        surface->setFrame(plotFrame);
}

void GraphPlotEngine::setStyle(const GraphPlotStyle &s)
{
    plotStyle = s;
    if (surface)
        surface->setStyle(plotStyle);
}

void GraphPlotEngine::cameraReset()
{
    // Without a surface, this and the other forwarding calls below do nothing, and the request is
    // not remembered.
    if (surface)
        surface->cameraReset();
}

void GraphPlotEngine::cameraTop()
{
    if (surface)
        surface->cameraTop();
}

void GraphPlotEngine::cameraFront()
{
    if (surface)
        surface->cameraFront();
}

void GraphPlotEngine::cameraSide()
{
    if (surface)
        surface->cameraSide();
}

void GraphPlotEngine::cameraIsometric()
{
    if (surface)
        surface->cameraIsometric();
}

void GraphPlotEngine::setCameraZoom(double zoom)
{
    if (surface)
        surface->setCameraZoom(zoom);
}

void GraphPlotEngine::setCameraHorizontalRotation(double degrees)
{
    if (surface)
        surface->setCameraHorizontalRotation(degrees);
}

void GraphPlotEngine::setCameraVerticalRotation(double degrees)
{
    if (surface)
        surface->setCameraVerticalRotation(degrees);
}

void GraphPlotEngine::setProjection(GraphProjectionMode mode)
{
    if (surface)
        surface->setProjection(mode);
}

void GraphPlotEngine::setBackgroundVisible(bool visible)
{
    if (surface)
        surface->setBackgroundVisible(visible);
}

void GraphPlotEngine::setShadowQuality(GraphShadowQuality quality)
{
    if (surface)
        surface->setShadowQuality(quality);
}

void GraphPlotEngine::setSelectionMode(GraphSelectionMode mode)
{
    if (surface)
        surface->setSelectionMode(mode);
}

void GraphPlotEngine::setTheme(GraphThemePreset preset)
{
    if (surface)
        surface->setTheme(preset);
}
