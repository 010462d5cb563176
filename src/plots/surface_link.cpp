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

QList<PlotData> provider::gridSets(const QList<IrregularSurfaceData> &surfaces, int nx, int ny)
{
    QList<PlotData> grids;
    grids.reserve(surfaces.size());
    for (const IrregularSurfaceData &s : surfaces)
        grids.append(delaunayLinear(s, nx, ny));
    return grids;
}

} // namespace surface_link
