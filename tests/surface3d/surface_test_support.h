#pragma once
// Set-ups the surface tests share: the settings store each test starts from empty, and a
// regular grid to put surfaces on.

#include "surface3d/types/GraphPlotTypes.h"
#include "tovu_test.h"

#include <QSettings>

namespace surface_test {

using tovu_test::clearStore;
using tovu_test::store;

// An nx by ny grid over x = 0..nx-1 and y = 10 j, with no surfaces yet.
inline GraphPlotData gridAxes(int nx, int ny)
{
    GraphPlotData d;
    d.nx = nx;
    d.ny = ny;
    for (int i = 0; i < nx; ++i)
        d.x.append(i);
    for (int j = 0; j < ny; ++j)
        d.y.append(10.0 * j);
    return d;
}

} // namespace surface_test
