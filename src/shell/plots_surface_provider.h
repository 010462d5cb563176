#pragma once
// The plots window's surface panels and grids, made by the 3-D surface plots. The two libraries
// know nothing of each other: the plots window speaks surface_link, the surface plots their own
// records, and this provider copies between them field by field. It lives in the shell, which
// links both, so neither library has to link the other.
//
// Every to_graph / from_graph function lists every field of both records: a field added to
// either side must be added here too (the shell test fills every field to catch a forgotten one).

#include "GraphPlotTypes.h"
#include "surface_link.h"

namespace plots_surface {

GraphXYZPoint to_graph(const surface_link::XYZPoint &p);
GraphIrregularSurfaceData to_graph(const surface_link::IrregularSurfaceData &s);
GraphPlotFrame to_graph(const surface_link::PlotFrame &f);
GraphPlotStyle to_graph(const surface_link::PlotStyle &s);
GraphPlotData to_graph(const surface_link::PlotData &d);
surface_link::PlotData from_graph(const GraphPlotData &d);

// Surface panels are GraphSurfacePanels; grids come from GraphGridGenerator.
class provider final : public surface_link::provider
{
public:
    panel make_panel() override;
    surface_link::PlotData delaunayLinear(const surface_link::IrregularSurfaceData &points, int nx,
                                          int ny) override;
    // All surfaces over the union of their boxes at one size (GraphGridGenerator::gridSets).
    QList<surface_link::PlotData> gridSets(const QList<surface_link::IrregularSurfaceData> &surfaces, int nx,
                                           int ny) override;
};

// Installs the program's provider when a 3-D graph can be drawn here (a windowing platform
// with a working OpenGL context); without it the plots window says why it opens no surface.
// Returns whether it installed it.
bool install_if_usable();

} // namespace plots_surface
