#include "plots_surface_provider.h"

#include "GraphGridGenerator.h"
#include "GraphSurfaceDriver.h"
#include "GraphSurfacePanel.h"
#include "SurfaceScene.h"
#include "surface_config.h"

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

    void setFrame(const surface_link::PlotFrame &frame) override { target->setFrame(to_graph(frame)); }
    void setStyle(const surface_link::PlotStyle &style) override { target->setStyle(to_graph(style)); }
    void setData(const surface_link::PlotData &data) override
    {
        if (!target->setData(to_graph(data)))
            qDebug() << "PDC: ## the surface plot draws no surface of the data";
    }

private:
    GraphSurfaceDriver *target;
};

QList<GraphXYZPoint> points_to_graph(const QList<surface_link::XYZPoint> &points)
{
    QList<GraphXYZPoint> out;
    out.reserve(points.size());
    for (const surface_link::XYZPoint &p : points)
        out.append(to_graph(p));
    return out;
}

QList<surface_link::XYZPoint> points_from_graph(const QList<GraphXYZPoint> &points)
{
    QList<surface_link::XYZPoint> out;
    out.reserve(points.size());
    for (const GraphXYZPoint &p : points)
        out.append({p.x, p.y, p.z});
    return out;
}

GraphAxisSettings axis_to_graph(const surface_link::AxisSettings &a)
{
    GraphAxisSettings g;
    g.title = a.title;
    g.unit = a.unit;
    g.titleVisible = a.titleShown;
    g.labelsVisible = a.labelsShown;
    g.autoRange = a.autoRange;
    g.min = a.minimum;
    g.max = a.maximum;
    g.segments = a.segments;
    g.decimals = a.decimals;
    g.notation = a.notation;
    g.reversed = a.reversed;
    return g;
}

} // namespace

GraphXYZPoint to_graph(const surface_link::XYZPoint &p)
{
    return {p.x, p.y, p.z};
}

GraphIrregularSurfaceData to_graph(const surface_link::IrregularSurfaceData &s)
{
    return {s.name, points_to_graph(s.points)};
}

GraphPlotFrame to_graph(const surface_link::PlotFrame &f)
{
    GraphPlotFrame g;
    g.title = f.title;
    g.subtitle = f.subtitle;
    g.titleFontSize = f.titleSize;
    g.subtitleFontSize = f.subtitleSize;
    g.xAxis = axis_to_graph(f.xAxis);
    g.yAxis = axis_to_graph(f.yAxis);
    g.zAxis = axis_to_graph(f.zAxis);
    g.axisLabelFontSize = f.axisLabelSize;
    g.tickLabelFontSize = f.tickLabelSize;
    g.legendFontSize = f.legendSize;
    g.showGrid = f.gridShown;
    return g;
}

GraphPlotStyle to_graph(const surface_link::PlotStyle &s)
{
    GraphPlotStyle g;
    g.tag = s.leadInt;
    g.factor = s.leadScale;
    g.colorTheme = s.colorTheme;
    g.colorThemeSelectedOnly = s.themeOnSelectedOnly;
    g.selectedSurface = s.selectedSurface;
    for (const surface_link::SurfaceSeriesStyle &ss : s.surfaceStyles)
        g.surfaceStyles.append({ss.surfaceIndex, ss.visible, ss.drawMode, ss.smoothing, ss.opacity, ss.color,
                                ss.colorMode});
    for (const surface_link::PointSeriesStyle &ps : s.pointStyles)
        g.pointStyles.append({ps.visible, ps.markerSize, ps.color, ps.last});
    g.carriedInt1 = s.midInt1;
    g.carriedInt2 = s.midInt2;
    g.carriedDouble1 = s.midReal1;
    g.carriedDouble2 = s.midReal2;
    g.carriedFlag1 = s.midFlag1;
    g.carriedFlag2 = s.midFlag2;
    g.projection = s.projection;
    g.zoom = s.cameraZoom;
    g.horizontalRotation = s.cameraRotationH;
    g.verticalRotation = s.cameraRotationV;
    g.backgroundVisible = s.backgroundVisible;
    g.shadowQuality = s.shadowQuality;
    g.selectionMode = s.selectionMode;
    g.themePreset = s.themePreset;
    g.showLegend = s.legendShown;
    return g;
}

GraphPlotData to_graph(const surface_link::PlotData &d)
{
    GraphPlotData g;
    g.nx = d.nx;
    g.ny = d.ny;
    g.x = d.x;
    g.y = d.y;
    g.z = d.z;
    g.names = d.names;
    g.points = points_to_graph(d.extraPoints);
    for (const surface_link::PointSeriesData &o : d.overlays)
        g.overlays.append({o.name, points_to_graph(o.points), o.surfaceIndex});
    for (const surface_link::IrregularSurfaceData &s : d.sources)
        g.sourceSets.append(to_graph(s));
    return g;
}

surface_link::PlotData from_graph(const GraphPlotData &g)
{
    surface_link::PlotData d;
    d.nx = g.nx;
    d.ny = g.ny;
    d.x = g.x;
    d.y = g.y;
    d.z = g.z;
    d.names = g.names;
    d.extraPoints = points_from_graph(g.points);
    for (const GraphPointSeriesData &o : g.overlays)
        d.overlays.append({o.name, points_from_graph(o.points), o.surfaceIndex});
    for (const GraphIrregularSurfaceData &s : g.sourceSets)
        d.sources.append({s.name, points_from_graph(s.points)});
    return d;
}

provider::panel provider::make_panel()
{
    auto *surfacePanel = new GraphSurfacePanel(nullptr);
    return {surfacePanel, new panel_driver(surfacePanel)};
}

surface_link::PlotData provider::delaunayLinear(const surface_link::IrregularSurfaceData &points, int nx, int ny)
{
    return from_graph(GraphGridGenerator::delaunayLinear(to_graph(points), nx, ny));
}

QList<surface_link::PlotData> provider::gridSets(const QList<surface_link::IrregularSurfaceData> &surfaces, int nx,
                                                 int ny)
{
    QList<GraphIrregularSurfaceData> sets;
    sets.reserve(surfaces.size());
    for (const surface_link::IrregularSurfaceData &s : surfaces)
        sets.append(to_graph(s));
    const GraphPlotData all = GraphGridGenerator::gridSets(sets, nx, ny);

    // One entry per surface, each holding its own grid over the shared coordinates.
    QList<surface_link::PlotData> grids;
    grids.reserve(surfaces.size());
    for (int k = 0; k < int(surfaces.size()); ++k) {
        surface_link::PlotData d;
        if (graphGridUsable(all, k)) {
            d.nx = all.nx;
            d.ny = all.ny;
            d.x = all.x;
            d.y = all.y;
            d.z = {all.z[k]};
            d.names = {all.names.value(k)};
        }
        grids.append(d);
    }
    return grids;
}

bool install_if_usable()
{
    static provider program;
    if (!SurfaceScene::openGLAvailable())
        return false;
    surface_link::provider::install(&program);
    return true;
}

} // namespace plots_surface
