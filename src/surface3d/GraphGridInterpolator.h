#pragma once
// Refines the grids of a plot by an integer factor with bilinear nodes in between, so a coarse
// grid is drawn and sliced more smoothly. The input is never changed.

#include "surface3d/types/GraphPlotTypes.h"

class GraphGridInterpolator
{
public:
    GraphGridInterpolator() = delete;

    // Grid sizes (n - 1) * factor + 1 with every input node kept. A factor below 2, a record
    // without a full grid size or without grids comes back unchanged; a grid of the wrong length
    // is carried over as it is. The result keeps the names, not the points, overlays or sets.
    static GraphPlotData bilinear(const GraphPlotData &data, int factor);
};
