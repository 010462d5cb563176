/*
 * Builds a finer grid by refining both axes once and then computing each output node from the four
 * corners of the input cell around it. All grids in the record share the refined axes, and a
 * record that fails the opening checks is returned as it came.
 */
#include "GraphGridInterpolator.h"

#include <algorithm>

namespace {

// Coordinates with factor - 1 evenly spaced values inserted in every interval.
QList<double> refinedAxis(const QList<double> &v, int factor)
{
    // Needs at least one value, which the caller's size checks ensure. The axis 0, 10 with factor
    // 2 becomes 0, 5, 10.
    QList<double> out;
    out.reserve((v.size() - 1) * factor + 1);
    for (qsizetype c = 0; c + 1 < v.size(); ++c)
        for (int s = 0; s < factor; ++s)
            out.append(v[c] + (v[c + 1] - v[c]) * (double(s) / factor));
    out.append(v.last());
    return out;
}

} // namespace

GraphPlotData GraphGridInterpolator::bilinear(const GraphPlotData &data, int factor)
{
    if (factor < 2 || data.nx < 2 || data.ny < 2 || data.z.isEmpty() ||
        data.x.size() != data.nx || data.y.size() != data.ny)
        return data;

    const int nx = data.nx, ny = data.ny;
    GraphPlotData out;
    out.nx = (nx - 1) * factor + 1;
    out.ny = (ny - 1) * factor + 1;
    out.names = data.names;
    out.x = refinedAxis(data.x, factor);
    out.y = refinedAxis(data.y, factor);
    out.z.reserve(data.z.size());
    for (const QList<double> &z : data.z) {
        if (z.size() != qsizetype(nx) * ny) {
            out.z.append(z);
            continue;
        }
        QList<double> g;
        g.reserve(qsizetype(out.nx) * out.ny);
        for (int r = 0; r < out.ny; ++r) {
            // The last output row would start a cell beyond the grid, so it uses the last cell
            // with a fraction of 1. With ny = 3 and factor 2, row 4 gives cell 1 instead of 2.
            // Columns work the same way.
            const int cr = std::min(r / factor, ny - 2);
            const double ty = (r == out.ny - 1) ? 1.0 : double(r - cr * factor) / factor;
            for (int c = 0; c < out.nx; ++c) {
                const int cc = std::min(c / factor, nx - 2);
                const double tx = (c == out.nx - 1) ? 1.0 : double(c - cc * factor) / factor;
                const double z00 = z[cr * nx + cc], z01 = z[cr * nx + cc + 1];
                const double z10 = z[(cr + 1) * nx + cc], z11 = z[(cr + 1) * nx + cc + 1];
                // Interpolates along x on both cell edges, then along y between them. Corners 0,
                // 10 and 20, 30 at the middle give 5 and 25, hence 15.
                const double a = z00 + (z01 - z00) * tx;
                const double b = z10 + (z11 - z10) * tx;
                g.append(a + (b - a) * ty);
            }
        }
        out.z.append(g);
    }
    return out;
}
