/*
 * Connects the plots window's surface interface to the 3-D surface plots. install_if_usable
 * registers one provider when OpenGL works; that provider then makes panels, each with an adapter
 * that forwards frame, style and data to the panel's own driver, and passes gridding requests to
 * GraphGridGenerator. Only the result of gridSets is reshaped on the way, from one record with
 * many grids to one record per surface.
 */
#include "plots_surface_provider.h"

#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "surface3d/SurfaceScene.h"
#include "plots/surface_config.h"

#include <QDebug>
#include <QObject>

static_assert(surface_config::grid_cap == GraphGridGenerator::maxGridSize,
              "the plots window caps the grid size where the gridding does");

namespace plots_surface {

namespace {

// The surface_link driver of one panel; a child of the panel, so it goes with it.
class panel_driver final : public QObject, public surface_link::driver
{
public:
    explicit panel_driver(GraphSurfacePanel *panel) : QObject(panel), target(panel->driver()) {}

    void setFrame(const GraphPlotFrame &frame) override { target->setFrame(frame); }
    void setStyle(const GraphPlotStyle &style) override { target->setStyle(style); }
    void setData(const GraphPlotData &data) override
    {
        // The interface returns nothing, so a refusal reaches the log and not the caller.
        if (!target->setData(data))
            qDebug() << "PDC: ## the surface plot draws no surface of the data";
    }

private:
    GraphSurfaceDriver *target;
};

} // namespace

provider::panel provider::make_panel()
{
    auto *surfacePanel = new GraphSurfacePanel(nullptr);
    // The panel has no parent yet, so whoever receives it must place or delete it; the adapter
    // follows as its child.
    return {surfacePanel, new panel_driver(surfacePanel)};
}

GraphPlotData provider::delaunayLinear(const GraphIrregularSurfaceData &points, int nx, int ny)
{
    return GraphGridGenerator::delaunayLinear(points, nx, ny);
}

QList<GraphPlotData> provider::gridSets(const QList<GraphIrregularSurfaceData> &surfaces, int nx, int ny)
{
    const GraphPlotData all = GraphGridGenerator::gridSets(surfaces, nx, ny);

    // One entry per surface, each holding its own grid over the shared coordinates.
    QList<GraphPlotData> grids;
    grids.reserve(surfaces.size());
    for (int k = 0; k < int(surfaces.size()); ++k) {
        GraphPlotData d;
        // An unusable surface still adds an empty record, so entry k of the result belongs to
        // surface k. With the second of three unusable, the result has three entries and the
        // middle one is empty.
        if (graphGridUsable(all, k)) {
            d.nx = all.nx;
            d.ny = all.ny;
            d.x = all.x;
            d.y = all.y;
            d.z = {all.z[k]};
            // A missing name gives an empty string instead of an index out of range.
            d.names = {all.names.value(k)};
        }
        grids.append(d);
    }
    return grids;
}

bool install_if_usable()
{
    // Static because its address is handed to install and must stay valid after this function
    // returns.
    static provider program;
    if (!SurfaceScene::openGLAvailable())
        return false;
    surface_link::provider::install(&program);
    return true;
}

} // namespace plots_surface
