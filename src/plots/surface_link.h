#pragma once
// The two interfaces the plots window talks to a three-dimensional surface plot through: the
// provider that makes surface panels and grids scattered points, and the driver of one panel.
// Both speak the surface plot's own records, so nothing is copied on the way; the window
// never includes the surface code.

#include "surface3d/types/GraphPlotTypes.h"

class QWidget;

namespace surface_link {

// The driver of one surface panel.
class driver
{
public:
    virtual ~driver() = default;
    virtual void setFrame(const GraphPlotFrame &frame) = 0;
    virtual void setStyle(const GraphPlotStyle &style) = 0;
    virtual void setData(const GraphPlotData &data) = 0;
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
    virtual GraphPlotData delaunayLinear(const GraphIrregularSurfaceData &points, int nx, int ny) = 0;
    // One grid per surface, all of one size over one box so that they share x and y; an empty
    // entry for a surface that cannot be gridded. This one grids each surface alone.
    virtual QList<GraphPlotData> gridSets(const QList<GraphIrregularSurfaceData> &surfaces, int nx, int ny);

    // The provider in force, or null.
    static provider *current();
    // Installs a provider (not owned); null removes it.
    static void install(provider *p);
};

} // namespace surface_link
