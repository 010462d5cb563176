#pragma once
// Scattered samples onto a regular grid: Delaunay triangulation (Bowyer-Watson), linear
// interpolation inside the triangles, inverse-distance weighting outside them, and a smooth
// blend in a band just inside the boundary so the surface has no step there.
//
// The triangulation and the interpolation work on coordinates normalised to the grid's box, so
// their tolerances mean the same at every data span (molalities of 1e-6 lose no sample); the
// grid coordinates stay in data units.

#include "surface3d/types/GraphPlotTypes.h"

// The x and y extent a grid covers.
struct GraphGridBox {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    bool valid = false; // finite ends and min < max on both axes
};

class GraphGridGenerator
{
public:
    // Larger grids are cut to this many columns or rows, whatever the caller asks for.
    static constexpr int maxGridSize = 1000;
    // Neighbours of the inverse-distance value.
    static constexpr int idwNeighbours = 4;

    // Corners of one triangle, indices into the sample list it was built from.
    struct Triangle {
        int a = 0;
        int b = 0;
        int c = 0;
    };

    GraphGridGenerator() = delete;

    // Grid sizes from the number and spread of the finite samples: 10..300 each, about 4 nodes
    // per sample (400..40000 in all), shaped like the samples' box.
    static void autoGridSize(const GraphIrregularSurfaceData &data, int &nx, int &ny);

    // One grid over the samples' own box. nx or ny below 2 chooses both automatically. Empty
    // (nx 0, ny 1, no grid) with fewer than three distinct finite samples or when they all share
    // one x or one y.
    static GraphPlotData delaunayLinear(const GraphIrregularSurfaceData &data, int nx, int ny);
    // The same over box widened to hold the samples, so that grids of several sets share their
    // x and y values.
    static GraphPlotData delaunayLinear(const GraphIrregularSurfaceData &data, int nx, int ny,
                                        const GraphGridBox &box);

    // The box of the finite samples of all sets; not valid when it has no extent.
    static GraphGridBox unionBox(const QList<GraphIrregularSurfaceData> &sets);

    // Grids every set over the union of the sets' boxes into one record: one grid and name per
    // set (an empty grid, which every reader skips, for a set that cannot be gridded) and one
    // overlay of each set's samples attached to its surface. All grids share one size, chosen
    // from the first set that can be gridded when nx or ny is below 2.
    static GraphPlotData gridSets(const QList<GraphIrregularSurfaceData> &sets, int nx, int ny);

    // The Delaunay triangles of distinct points (x and y; z is ignored), in no promised order.
    static QList<Triangle> triangulate(const QList<GraphXYZPoint> &points);
};
