/*
 * Holds the installed provider behind a pointer that starts null, and gives gridSets() a default
 * that fills its result in surface order through the virtual delaunayLinear().
 */
#include "surface_link.h"

namespace surface_link {

namespace {
provider *installed = nullptr;
}

provider *provider::current()
{
    return installed;
}

void provider::install(provider *p)
{
    installed = p;
}

QList<GraphPlotData> provider::gridSets(const QList<GraphIrregularSurfaceData> &surfaces, int nx, int ny)
{
    QList<GraphPlotData> grids;
    grids.reserve(surfaces.size());
    for (const GraphIrregularSurfaceData &s : surfaces)
        grids.append(delaunayLinear(s, nx, ny));
    return grids;
}

} // namespace surface_link
