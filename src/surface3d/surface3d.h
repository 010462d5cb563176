#pragma once
// What the plots window uses of the surface plots. A surface dock holds a GraphSurfacePanel; its
// driver() takes a frame, a style and the gridded data, in that order:
//
//     auto *panel = new GraphSurfacePanel(nullptr);          // the widget of a new dock
//     GraphPlotData data = GraphGridGenerator::gridSets(sets, nx, ny); // one set per variable
//     panel->driver()->setFrame(frame);
//     panel->driver()->setStyle(style);                      // one surface and point style per set
//     panel->driver()->setData(data);
//
// gridSets grids every set over the union of the sets' boxes, so all grids share x and y, and
// adds each set's samples as an overlay attached to its surface. Grid sizes above
// GraphGridGenerator::maxGridSize are cut to it.

#include "GraphGridGenerator.h"
#include "surface3d/types/GraphPlotTypes.h"
#include "GraphSurfaceDriver.h"
#include "GraphSurfacePanel.h"
