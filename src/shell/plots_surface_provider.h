#pragma once
// The plots window's surface panels and grids, made by the 3-D surface plots. The plots window
// speaks surface_link, the surface plots their driver and gridding; both use the one set of
// records, so this provider hands them across as they are. It lives in the shell, which links
// both, so neither library has to link the other.

#include "plots/surface_link.h"

namespace plots_surface {

// Surface panels are GraphSurfacePanels; grids come from GraphGridGenerator.
class provider final : public surface_link::provider
{
public:
    panel make_panel() override;
    GraphPlotData delaunayLinear(const GraphIrregularSurfaceData &points, int nx, int ny) override;
    // All surfaces over the union of their boxes at one size (GraphGridGenerator::gridSets).
    QList<GraphPlotData> gridSets(const QList<GraphIrregularSurfaceData> &surfaces, int nx, int ny) override;
};

// Installs the program's provider when a 3-D graph can be drawn here (a windowing platform
// with a working OpenGL context); without it the plots window says why it opens no surface.
// Returns whether it installed it.
bool install_if_usable();

} // namespace plots_surface
