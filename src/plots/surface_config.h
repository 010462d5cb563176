#pragma once
// The surface plot configuration, without widgets of its own: the test for data that span only
// one dimension, the scattered surfaces of the surface sets, their grids, the frame and style
// handed to the surface plot, and the demonstration surfaces.

#include "plot_records.h"
#include "surface_link.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace surface_config {

// Largest grid size of either direction; larger entries are cut to it.
inline constexpr int grid_cap = 1000;

// The grid size a typed text stands for: a decimal integer above 0, at most grid_cap;
// any other text keeps current. capped tells that the text asked for more than the cap.
int parse_grid_size(const QString &text, int current, bool *capped = nullptr);

// Relative tolerance of the one-dimensional test.
inline constexpr double shared_tolerance = 1e-8;

// True when the sets cannot span a surface: fewer than three points with finite x and y, or
// every x is the same, or every y, or all points lie on one line. Each axis is measured
// against its own spread, so the test does not depend on the data's scale; run it on the
// values drawn (after the logarithms).
bool is_one_dimensional(const QList<set_data2D> &sets);

// What the plots window says of sets that cannot span a surface: one_dimensional_notice() when
// three or more points share their x or their y, else three_waters_notice() (fewer than three
// points, or points on a slanted line); empty when they span one.
QString flat_notice(const QList<set_data2D> &sets);
QString one_dimensional_notice();
QString three_waters_notice();

// log10 of the chosen coordinates, in the sets; no substitute for zero or negatives.
void log_sets(QList<set_data2D> &sets, bool logX, bool logY, bool logZ);

// The scattered surfaces. Without split: one per distinct variable, named by it, with a point
// per set that has it. With split: per source file, one per variable of the first set, named
// "variable(f)", with the points of that file's sets.
QList<GraphIrregularSurfaceData> scattered(const QList<set_data2D> &sets, bool splitFiles);

using gridder = std::function<GraphPlotData(const GraphIrregularSurfaceData &, int, int)>;

// The gridded plot data: the first surface that grids gives the grid, every further one adds
// its z grid and name when its grid has the same size, and every surface kept gets its point
// overlay. A surface whose grid fails or differs in size is left out. kept lists the surfaces
// in the order of their z grids.
struct gridded
{
    GraphPlotData data;
    QList<GraphIrregularSurfaceData> kept;
    QList<QString> dropped;  // names of the surfaces left out
};
gridded grid_surfaces(const QList<GraphIrregularSurfaceData> &surfaces, int nx, int ny, const gridder &grid);
// The same from grids made already, grids[k] of surfaces[k].
gridded grid_surfaces(const QList<GraphIrregularSurfaceData> &surfaces, const QList<GraphPlotData> &grids);

// True when a grid can be shown: both counts above 1, x and y of those lengths and a first
// z grid of nx·ny values.
bool grid_usable(const GraphPlotData &data);

// Title, subtitle and the X, Y and Z axes with automatic ranges.
GraphPlotFrame frame();
// One surface and one point style per surface.
GraphPlotStyle style(int surfaces);

// Hands gridded surfaces to the driver as a plot of results: frame, style, raising the
// window given (when given), data.
void hand_over(surface_link::driver *driver, const gridded &g, QWidget *raised);

// Grid size of the demonstration surfaces, each way.
inline constexpr int demo_grid = 40;
// The two fixed scattered surfaces of the demonstration: log a(Ca++) and log a(HCO3-) of 48
// waters spread over pH 6 to 9 and 5 to 45 °C.
QList<GraphIrregularSurfaceData> demo_surfaces();
// Grids the demonstration surfaces at demo_grid by demo_grid through the provider and hands
// them to the driver as a plot of results is handed over: frame, style, raising the window
// given (when given), data. When a grid fails the test of grid_usable it writes the debug line
// "#### Failed to generate one or more surface grids" and hands nothing over. False when
// nothing was handed over.
bool show_demo(surface_link::provider *provider, surface_link::driver *driver, QWidget *raised);

} // namespace surface_config
