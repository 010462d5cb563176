/*
 * Draws gridded surfaces and point markers in a SurfaceScene from stored data, frame and style.
 * setData and setStyle build series from the data, while applyFrame and applyStyle push axes and
 * looks to the scene without rebuilding. The ids in surfaceIds and markerIds are the handles by
 * which series are restyled and removed later. Data y runs along the scene's Z axis and the values
 * along its Y axis, which the rows and the axis settings must both follow. The scene may be null,
 * and the setters then still store what they are given.
 */
#include "GraphSurfaceWidget.h"

#include "GraphGridInterpolator.h"
#include "charts2d/PlotAxis.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor defaultSurfaceColor(70, 130, 180);
// The camera looks slightly below the origin of the scene; applyPresetCamera sets this point again
// after each preset.
const QVector3D cameraTarget(0.0f, -0.12f, 0.0f);

// Grid refinement of a smoothing level: 2, 4 or 8 for levels 2..4, else none.
int refinementFactor(int smoothing)
{
    switch (smoothing) {
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 8;
    default:
        return 1;
    }
}

// Smallest and largest of the values; valid when both are finite.
bool extent(const QList<double> &v, double &lo, double &hi)
{
    // An empty list leaves lo and hi as the caller set them, so applyFrame keeps its defaults of 0
    // and 1.
    if (v.isEmpty())
        return false;
    lo = hi = v.first();
    for (double d : v) {
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return std::isfinite(lo) && std::isfinite(hi);
}

} // namespace

GraphSurfaceWidget::GraphSurfaceWidget(QWidget *parent) : QWidget(parent)
{
    // With no minimum size and an ignored height, a surrounding layout may make the plot as low as
    // it needs. The view below gets the same settings, so its own size hint does not hold the
    // widget open.
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    scene = SurfaceScene::create(this);
    if (scene) {
        QWidget *view = scene->view();
        view->setMinimumSize(0, 0);
        view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        view->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(view);
        scene->setCameraTarget(cameraTarget);
        // Read before the first applyStyle, which sets an aspect ratio itself. As a fixed base it
        // keeps repeated scaling from building up.
        baseAspect = scene->aspectRatio();
    }
    applyFrame();
    applyStyle();
}

GraphSurfaceWidget::~GraphSurfaceWidget()
{
    // Runs while the scene still exists; the scene is released last.
    clearSliceContours();
    scene.reset();
}

// Surfaces are built one per entry of plotStyle.surfaceStyles, so data that arrives before any
// style draws none until setStyle brings the entries. The result tells whether at least one
// surface was drawn; markers do not count.
bool GraphSurfaceWidget::setData(const GraphPlotData &d)
{
    plotData = d;
    const bool drawn = rebuildSurfaceData();
    rebuildDataPointMarkers();
    return drawn;
}

void GraphSurfaceWidget::setFrame(const GraphPlotFrame &f)
{
    plotFrame = f;
    applyFrame();
}

// Compares the old and new style so that a mere change of look rebuilds no surfaces. plotStyle is
// replaced before the rebuilds because they read it.
void GraphSurfaceWidget::setStyle(const GraphPlotStyle &s)
{
    const GraphPlotStyle previous = plotStyle;
    plotStyle = s;

    // The layout is which grid each style draws and how finely. Factors are compared, not levels:
    // smoothing 0 to 1 keeps factor 1 and needs only applyStyle, while 2 to 3 goes from factor 2
    // to 4 and rebuilds.
    bool layoutSame = previous.surfaceStyles.size() == s.surfaceStyles.size();
    for (qsizetype i = 0; layoutSame && i < s.surfaceStyles.size(); ++i)
        layoutSame = previous.surfaceStyles[i].surfaceIndex == s.surfaceStyles[i].surfaceIndex &&
                     refinementFactor(previous.surfaceStyles[i].smoothing) ==
                         refinementFactor(s.surfaceStyles[i].smoothing);
    // Without overlays or points of their own, the markers show the selected surface, so a new
    // selection rebuilds them. Their size is part of their geometry and cannot be changed by a
    // look alone.
    bool markersSame = layoutSame && previous.selectedSurface == s.selectedSurface &&
                       previous.pointStyles.size() == s.pointStyles.size();
    for (qsizetype i = 0; markersSame && i < s.pointStyles.size(); ++i) {
        const GraphPointSeriesStyle &a = previous.pointStyles[i], &b = s.pointStyles[i];
        markersSame = a.visible == b.visible && a.size == b.size && a.color == b.color &&
                      a.extra == b.extra;
    }

    if (!layoutSame && !plotData.z.isEmpty())
        rebuildSurfaceData();
    if (!markersSame)
        rebuildDataPointMarkers();
    // The theme comes before applyStyle, so the stored style has the last word over what a theme
    // resets.
    if (s.themePreset != previous.themePreset)
        setTheme(GraphThemePreset(s.themePreset));
    applyStyle();
}

void GraphSurfaceWidget::setTheme(GraphThemePreset preset)
{
    if (!scene)
        return;
    // A preset outside 1 to 7 selects theme 0.
    scene->setTheme(preset >= 1 && preset <= 7 ? int(preset) : 0);
    // A theme change resets these; the frame and style still ask for them.
    applyThemeFrame();
    scene->setBackgroundVisible(plotStyle.backgroundVisible);
}

// Changes the scene but not plotStyle, so the next applyStyle brings back the stored projection.
// The setters for background, shadow and selection below work the same way.
void GraphSurfaceWidget::setProjection(GraphProjectionMode mode)
{
    if (scene)
        scene->setOrthographic(mode == GraphProjectionOrthographic);
}

void GraphSurfaceWidget::setBackgroundVisible(bool visible)
{
    if (scene)
        scene->setBackgroundVisible(visible);
}

void GraphSurfaceWidget::setShadowQuality(GraphShadowQuality quality)
{
    if (scene)
        scene->setShadowQuality(quality >= 0 && quality <= 6 ? int(quality) : 2);
}

void GraphSurfaceWidget::setSelectionMode(GraphSelectionMode mode)
{
    if (scene)
        scene->setSelectionMode(mode >= 1 && mode <= 3 ? int(mode) : 0);
}

void GraphSurfaceWidget::setDisplayScaleFactors(double x, double y, double z)
{
    // NaN is handled apart because std::clamp would return it unchanged. The lower limit of 0.05
    // also keeps applyStyle from dividing by zero.
    const auto limit = [](double v) { return std::isnan(v) ? 1.0 : std::clamp(v, 0.05, 20.0); };
    scaleX = limit(x);
    scaleY = limit(y);
    scaleZ = limit(z);
    applyStyle();
}

void GraphSurfaceWidget::applyPresetCamera(SurfaceScene::CameraPreset preset)
{
    if (!scene)
        return;
    scene->setCameraPreset(preset);
    // Set after the preset, so that each preset ends up looking at the same point even if it moves
    // the target.
    scene->setCameraTarget(cameraTarget);
}

void GraphSurfaceWidget::cameraReset()
{
    applyPresetCamera(SurfaceScene::CameraFrontLow);
}

void GraphSurfaceWidget::cameraTop()
{
    applyPresetCamera(SurfaceScene::CameraDirectlyAbove);
}

void GraphSurfaceWidget::cameraFront()
{
    applyPresetCamera(SurfaceScene::CameraFront);
}

void GraphSurfaceWidget::cameraSide()
{
    applyPresetCamera(SurfaceScene::CameraLeft);
}

void GraphSurfaceWidget::cameraIsometric()
{
    applyPresetCamera(SurfaceScene::CameraIsometricRight);
}

void GraphSurfaceWidget::setCameraZoom(double zoom)
{
    // NaN leaves the camera as it is, here and in the two rotations below. Other values are
    // limited, so a zoom of 1000 becomes 500.
    if (scene && !std::isnan(zoom))
        scene->setCameraZoom(float(std::clamp(zoom, 10.0, 500.0)));
}

void GraphSurfaceWidget::setCameraHorizontalRotation(double degrees)
{
    if (scene && !std::isnan(degrees))
        scene->setCameraXRotation(float(std::clamp(degrees, -180.0, 180.0)));
}

void GraphSurfaceWidget::setCameraVerticalRotation(double degrees)
{
    if (scene && !std::isnan(degrees))
        scene->setCameraYRotation(float(std::clamp(degrees, -90.0, 90.0)));
}

// Replaces all surface series from plotData and plotStyle. It ends with applyFrame and applyStyle,
// because the axes must fit the data and the new series have not been given their looks yet.
bool GraphSurfaceWidget::rebuildSurfaceData()
{
    if (!scene || plotData.z.isEmpty())
        return false;
    clearSurfaces();
    for (const GraphSurfaceSeriesStyle &s : std::as_const(plotStyle.surfaceStyles)) {
        const int k = s.surfaceIndex;
        if (!graphGridUsable(plotData, k))
            continue;
        // Refine only the grid this style draws.
        GraphPlotData one = plotData;
        // The copy holds this one grid only, so from here on its index is 0, whatever k was.
        one.z = {plotData.z[k]};
        const int factor = refinementFactor(s.smoothing);
        if (factor > 1)
            one = GraphGridInterpolator::bilinear(one, factor);
        if (!graphGridUsable(one, 0))
            continue;
        SceneRows rows;
        rows.reserve(one.ny);
        const QList<double> &z = one.z.first();
        for (int j = 0; j < one.ny; ++j) {
            QList<QVector3D> row;
            row.reserve(one.nx);
            // Values lie row by row with x running fastest: with nx 3, i 1 and j 2 the value is
            // z[7]. Sizes come from the copy, since refinement can change them. The value is the
            // second component because the scene's Y axis points up.
            for (int i = 0; i < one.nx; ++i)
                row.append(QVector3D(float(one.x[i]), float(z[i + one.nx * j]), float(one.y[j])));
            rows.append(row);
        }
        surfaceIds.append(scene->addSeries(k < plotData.names.size() ? plotData.names[k] : QString(), rows));
    }
    applyFrame();
    applyStyle();
    return !surfaceIds.isEmpty();
}

// The ids are dropped together with their series, so that no later call restyles or removes a
// series that is gone.
void GraphSurfaceWidget::clearSurfaces()
{
    if (scene)
        for (SurfaceScene::SeriesId id : std::as_const(surfaceIds))
            scene->removeSeries(id);
    surfaceIds.clear();
}

void GraphSurfaceWidget::clearDataPointMarkers()
{
    if (scene)
        for (SurfaceScene::SeriesId id : std::as_const(markerIds))
            scene->removeSeries(id);
    markerIds.clear();
}

// Takes the markers from the first source present, in this order: overlays, the plot's own points,
// the source set of the selected surface, the nodes of its grid. A source that is present but
// hidden still ends the search.
void GraphSurfaceWidget::rebuildDataPointMarkers()
{
    clearDataPointMarkers();
    if (!scene)
        return;
    if (!plotData.overlays.isEmpty()) {
        // Overlays and point styles are paired by position; an overlay without a style is not
        // drawn.
        const qsizetype n = std::min(plotData.overlays.size(), plotStyle.pointStyles.size());
        for (qsizetype i = 0; i < n; ++i)
            addMarkers(plotData.overlays[i].points, plotStyle.pointStyles[i]);
        return;
    }
    const GraphPointSeriesStyle pointStyle =
        plotStyle.pointStyles.isEmpty() ? GraphPointSeriesStyle() : plotStyle.pointStyles.first();
    if (!plotData.points.isEmpty()) {
        addMarkers(plotData.points, pointStyle);
        return;
    }
    if (plotStyle.surfaceStyles.isEmpty())
        return;
    const int selected = std::clamp(plotStyle.selectedSurface, 0, int(plotStyle.surfaceStyles.size()) - 1);
    if (!plotData.sourceSets.isEmpty()) {
        // The index is limited to the sets present: a surfaceIndex of 4 with two source sets takes
        // set 1.
        const int k = std::clamp(plotStyle.surfaceStyles[selected].surfaceIndex, 0,
                                 int(plotData.sourceSets.size()) - 1);
        addMarkers(plotData.sourceSets[k].points, pointStyle);
        return;
    }
    const int k = plotStyle.surfaceStyles[selected].surfaceIndex;
    if (!graphGridUsable(plotData, k))
        return;
    // The nodes come from plotData and not from the refined copy, so smoothing adds no markers.
    QList<GraphXYZPoint> nodes;
    nodes.reserve(qsizetype(plotData.nx) * plotData.ny);
    for (int j = 0; j < plotData.ny; ++j)
        for (int i = 0; i < plotData.nx; ++i)
            nodes.append({plotData.x[i], plotData.y[j], plotData.z[k][i + plotData.nx * j]});
    addMarkers(nodes, pointStyle);
}

// Each finite point becomes a series of its own, so the number of series in the scene grows with
// the number of points.
void GraphSurfaceWidget::addMarkers(const QList<GraphXYZPoint> &points,
                                    const GraphPointSeriesStyle &pointStyle)
{
    if (!pointStyle.visible || points.isEmpty())
        return;
    QList<GraphXYZPoint> drawn;
    // Dropped before the spans are taken, because a single infinite coordinate would make the
    // span, and with it the size of each marker, infinite.
    for (const GraphXYZPoint &p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            drawn.append(p);
    if (drawn.isEmpty())
        return;
    double x0 = drawn[0].x, x1 = x0, y0 = drawn[0].y, y1 = y0, v0 = drawn[0].z, v1 = v0;
    for (const GraphXYZPoint &p : std::as_const(drawn)) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        v0 = std::min(v0, p.z);
        v1 = std::max(v1, p.z);
    }
    // Markers are sized by the spread of the points themselves, not by the axes. The floor keeps a
    // span above zero when all points share a coordinate.
    const double spanX = std::max(x1 - x0, 1e-12), spanY = std::max(y1 - y0, 1e-12);
    const double spanV = std::max(v1 - v0, 1e-12);
    const QColor color = pointStyle.color.isValid() ? pointStyle.color : QColor(Qt::lightGray);
    const double s = std::clamp(pointStyle.size, 0.002, 0.1);
    // With size 0.02 and points spread over 100 in x and 10 in value, the half width is 100 * 0.02
    // * 0.3 = 0.6, the lift 0.0003 * 10 = 0.003, and the tip rises a further 0.07.
    const double halfX = spanX * s * 0.3, halfY = spanY * s * 0.3;
    const double lift = std::max(0.015 * s, 1e-6) * spanV;
    const double peak = std::max(0.35 * s, 5e-6) * spanV;

    SceneSeriesLook look;
    look.color = color;
    for (const GraphXYZPoint &p : std::as_const(drawn)) {
        // A small pyramid hovering just above the point.
        SceneRows rows;
        for (int j = -1; j <= 1; ++j) {
            QList<QVector3D> row;
            // Only the middle node, where i and j are both 0, gets the peak; the eight around it
            // form the flat base.
            for (int i = -1; i <= 1; ++i)
                row.append(QVector3D(float(p.x + i * halfX),
                                     float(p.z + lift + (i == 0 && j == 0 ? peak : 0.0)),
                                     float(p.y + j * halfY)));
            rows.append(row);
        }
        const SurfaceScene::SeriesId id = scene->addSeries(QString(), rows);
        scene->setSeriesLook(id, look);
        markerIds.append(id);
    }
}

void GraphSurfaceWidget::applyFrame()
{
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1, vMin = 0, vMax = 1;
    const bool xValid = extent(plotData.x, xMin, xMax);
    const bool yValid = extent(plotData.y, yMin, yMax);
    bool vValid = false;
    // The value range covers each grid of the right size, hidden surfaces included, so switching
    // one off does not rescale the axis.
    if (plotData.nx > 1 && plotData.ny > 1 && plotData.x.size() == plotData.nx && plotData.y.size() == plotData.ny)
        for (const QList<double> &z : std::as_const(plotData.z)) {
            if (z.size() != qsizetype(plotData.nx) * plotData.ny)
                continue;
            for (double v : z) {
                if (!std::isfinite(v))
                    continue;
                // The first finite value replaces the default and later ones widen the range.
                // Starting from the default 0 would stretch a surface of 5 to 9 down to 0.
                vMin = vValid ? std::min(vMin, v) : v;
                vMax = vValid ? std::max(vMax, v) : v;
                vValid = true;
            }
        }

    applyAxis(SurfaceScene::AxisX, plotFrame.xAxis, xMin, xMax, xValid);
    // The y settings go to the scene's Z axis and the z settings to its Y axis, matching the
    // component order that rebuildSurfaceData uses.
    applyAxis(SurfaceScene::AxisZ, plotFrame.yAxis, yMin, yMax, yValid);
    applyAxis(SurfaceScene::AxisY, plotFrame.zAxis, vMin, vMax, vValid);
    applyThemeFrame();
    updateSlicePlane();
}

void GraphSurfaceWidget::applyThemeFrame()
{
    if (!scene)
        return;
    scene->setGridVisible(plotFrame.showGrid);
    // One font serves tick labels and axis titles in the graph: the tick label size.
    QFont font = scene->labelFont();
    // The limits turn a size of 0 into 6; QFont accepts only point sizes above zero.
    font.setPointSize(std::clamp(plotFrame.tickLabelFontSize, 6, 48));
    scene->setLabelFont(font);
    scene->setLabelBackgroundVisible(true);
}

void GraphSurfaceWidget::applyAxis(SurfaceScene::Axis axis, const GraphAxisSettings &settings,
                                   double dataMin, double dataMax, bool dataValid)
{
    if (!scene)
        return;
    SceneAxisLook look;
    look.title = axisTitle(settings);
    look.titleVisible = settings.titleVisible && !look.title.isEmpty();
    look.labelsVisible = settings.labelsVisible;
    look.reversed = settings.reversed;
    look.labelFormat = axisLabelFormat(settings);
    // At least one segment, as the same count is passed to niceLinearRange below.
    look.segments = std::max(1, settings.segments);
    scene->setAxisLook(axis, look);

    // With a real extent the automatic range is worked out here and set as a fixed one, with the
    // scene's own adjusting off. Flat or missing data falls through, and the scene then adjusts
    // the axis itself.
    if (settings.autoRange && dataValid && std::isfinite(dataMin) && std::isfinite(dataMax) &&
        dataMin < dataMax) {
        const PlotNiceRange nice = PlotAxis::niceLinearRange(dataMin, dataMax, look.segments);
        scene->setAxisAutoAdjust(axis, false);
        scene->setAxisRange(axis, float(nice.min), float(nice.max));
        return;
    }
    scene->setAxisAutoAdjust(axis, settings.autoRange);
    // A manual range that is empty, reversed or not finite is not set, so no new limits reach the
    // axis.
    if (!settings.autoRange && std::isfinite(settings.min) && std::isfinite(settings.max) &&
        settings.min < settings.max)
        scene->setAxisRange(axis, float(settings.min), float(settings.max));
}

QString GraphSurfaceWidget::axisTitle(const GraphAxisSettings &settings)
{
    if (settings.unit.isEmpty())
        return settings.title;
    if (settings.title.isEmpty())
        return settings.unit;
    // Both texts go into one arg call, so a "%2" inside the title stays text and is not replaced
    // by the unit. Title "Pressure" and unit "bar" give "Pressure (bar)".
    return QStringLiteral("%1 (%2)").arg(settings.title, settings.unit);
}

QString GraphSurfaceWidget::axisLabelFormat(const GraphAxisSettings &settings)
{
    const QChar letter = settings.notation == 1 ? QLatin1Char('f')
                         : settings.notation == 2 ? QLatin1Char('e')
                                                  : QLatin1Char('g');
    // Builds a printf format: notation 1 with 3 decimals gives "%.3f", and 0 decimals are raised
    // to 1. Under "g" the number counts significant digits, not decimals.
    return QStringLiteral("%.") + QString::number(std::clamp(settings.decimals, 1, 15)) + letter;
}

void GraphSurfaceWidget::applyStyle()
{
    if (scene) {
        const qsizetype n = std::min(surfaceIds.size(), plotStyle.surfaceStyles.size());
        for (qsizetype i = 0; i < n; ++i) {
            const GraphSurfaceSeriesStyle &s = plotStyle.surfaceStyles[i];
            SceneSeriesLook look;
            look.drawMode = s.drawMode;
            look.visible = s.visible;
            look.flatShading = s.smoothing == 0;
            QColor color = s.color.isValid() ? s.color : defaultSurfaceColor;
            const double alpha = graphOpacity(s.opacity);
            color.setAlphaF(float(alpha));
            look.color = color;
            if (s.colorMode == 1) {
                // The gradient runs from a darker shade through the colour to a lighter one; a
                // factor of 160 divides or multiplies the brightness by 1.6. The alpha is put on
                // both shades as well, so the opacity holds over the whole range.
                QColor dark = color.darker(160), light = color.lighter(160);
                if (!dark.isValid())
                    dark = QColor(40, 80, 120);
                if (!light.isValid())
                    light = QColor(120, 180, 220);
                dark.setAlphaF(float(alpha));
                light.setAlphaF(float(alpha));
                look.gradient = true;
                look.stops = {{0.0, dark}, {0.5, color}, {1.0, light}};
            }
            scene->setSeriesLook(surfaceIds[i], look);
        }

        // Markers take the colour of the selected surface's own overlay.
        QColor markerColor(Qt::lightGray);
        if (!plotStyle.surfaceStyles.isEmpty()) {
            const int selected =
                std::clamp(plotStyle.selectedSurface, 0, int(plotStyle.surfaceStyles.size()) - 1);
            const qsizetype m = std::min(plotData.overlays.size(), plotStyle.pointStyles.size());
            for (qsizetype i = 0; i < m; ++i)
                if (plotData.overlays[i].surfaceIndex == selected) {
                    const QColor c = plotStyle.pointStyles[i].color;
                    markerColor = c.isValid() ? c : QColor(Qt::lightGray);
                    break;
                }
        }
        SceneSeriesLook marker;
        marker.color = markerColor;
        for (SurfaceScene::SeriesId id : std::as_const(markerIds))
            scene->setSeriesLook(id, marker);

        // With scaleX 2, scaleY 1, scaleZ 1 and a base aspect of 2, the horizontal ratio is 2 and
        // the aspect 4. Doubling scaleZ halves the aspect to 2, which makes the plot taller
        // against its base.
        const double horizontal = scaleX / scaleY;
        scene->setAspectRatios(std::max(scaleX, scaleY) * baseAspect / scaleZ, horizontal);
        scene->setBackgroundVisible(plotStyle.backgroundVisible);
        scene->setOrthographic(plotStyle.projection == GraphProjectionOrthographic);
        scene->setShadowQuality(plotStyle.shadowQuality >= 0 && plotStyle.shadowQuality <= 6
                                    ? plotStyle.shadowQuality
                                    : 2);
        scene->setSelectionMode(plotStyle.selectionMode >= 1 && plotStyle.selectionMode <= 3
                                    ? plotStyle.selectionMode
                                    : 0);
    }
    updateSlicePlane();
}

void GraphSurfaceWidget::requestGraphRender()
{
    if (scene)
        scene->requestRender();
}

// A null QImage is the answer when there is no scene, so callers can test isNull.
QImage GraphSurfaceWidget::renderGraphImage(const QSize &size, bool transparent) const
{
    return scene ? scene->renderImage(size, transparent) : QImage();
}

// A second way to fill the scene, which leaves plotData and the axes alone. The ids join
// surfaceIds, so a later rebuildSurfaceData removes these surfaces with the rest.
void GraphSurfaceWidget::setSurfaces(const QList<GraphSurfaceData> &surfaces)
{
    if (!scene)
        return;
    clearSurfaces();
    for (const GraphSurfaceData &s : surfaces)
        addSurface(s);
}

void GraphSurfaceWidget::addSurface(const GraphSurfaceData &surface)
{
    if (!scene)
        return;
    // The series is added empty because loadRegularGrid needs its id. The id is kept even when the
    // grid is refused, so that clearSurfaces can still remove the series.
    const SurfaceScene::SeriesId id = scene->addSeries(QString(), {});
    if (surface.kind == 0)
        loadRegularGrid(id, surface);
    SceneSeriesLook look;
    look.color = defaultSurfaceColor;
    look.visible = surface.visible;
    scene->setSeriesLook(id, look);
    surfaceIds.append(id);
}

void GraphSurfaceWidget::loadRegularGrid(SurfaceScene::SeriesId series, const GraphSurfaceData &surface)
{
    // Nothing is written until the whole grid is checked: one row for each y and, in the loop
    // below, one value for each x. With 4 x and 3 y values, zRows must hold 3 rows of 4; otherwise
    // the series keeps the rows it had.
    if (!scene || surface.x.isEmpty() || surface.y.isEmpty() || surface.zRows.size() != surface.y.size())
        return;
    for (const QList<double> &r : surface.zRows)
        if (r.size() != surface.x.size())
            return;
    SceneRows rows;
    rows.reserve(surface.y.size());
    for (qsizetype j = 0; j < surface.y.size(); ++j) {
        QList<QVector3D> row;
        row.reserve(surface.x.size());
        for (qsizetype i = 0; i < surface.x.size(); ++i)
            row.append(QVector3D(float(surface.x[i]), float(surface.zRows[j][i]), float(surface.y[j])));
        rows.append(row);
    }
    scene->setSeriesRows(series, rows);
}

void GraphSurfaceWidget::loadScatteredSurface(SurfaceScene::SeriesId, const GraphSurfaceData &) {}
