/*
 * Computes the curves where a plane cuts gridded surfaces, without keeping state between calls.
 * For a plane at a constant value, isoSegments visits the cells, cellSegments finds the crossings
 * on their four edges through edgeCrossing, and joinSegments links the loose pieces into
 * polylines. For a plane at constant x or y, profile interpolates between two neighbouring grid
 * lines and gives polylines directly. Grid values lie row by row, so column i of row j is z[j * nx
 * + i].
 */
#include "GraphSliceMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The squared distance saves a root; callers compare it with a squared tolerance.
double dist2(const SlicePoint2D &p, const SlicePoint2D &q)
{
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// Smallest and largest of the values; false when none is finite.
bool finiteExtent(const QList<double> &values, double &lo, double &hi)
{
    bool any = false;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        if (!any) {
            lo = hi = v;
            any = true;
        }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return any;
}

} // namespace

SliceRanges GraphSliceMath::ranges(const GraphPlotFrame &frame, const GraphPlotData &data)
{
    SliceRanges r;
    r.xMin = frame.xAxis.min;
    r.xMax = frame.xAxis.max;
    if (frame.xAxis.autoRange && !data.x.isEmpty()) {
        r.xMin = *std::min_element(data.x.cbegin(), data.x.cend());
        r.xMax = *std::max_element(data.x.cbegin(), data.x.cend());
    }
    r.yMin = frame.yAxis.min;
    r.yMax = frame.yAxis.max;
    if (frame.yAxis.autoRange && !data.y.isEmpty()) {
        r.yMin = *std::min_element(data.y.cbegin(), data.y.cend());
        r.yMax = *std::max_element(data.y.cbegin(), data.y.cend());
    }
    r.vMin = frame.zAxis.min;
    r.vMax = frame.zAxis.max;
    // The value extent is taken when the coordinate lists match the grid size; otherwise the
    // frame's fixed limits stay in force.
    if (frame.zAxis.autoRange && data.nx > 1 && data.ny > 1 && data.x.size() == data.nx &&
        data.y.size() == data.ny) {
        bool any = false;
        double lo = 0, hi = 0;
        for (const QList<double> &z : data.z) {
            double zl = 0, zh = 0;
            // A grid of the wrong size or without a finite value is passed over, and the others
            // still count.
            if (z.size() != qsizetype(data.nx) * data.ny || !finiteExtent(z, zl, zh))
                continue;
            lo = any ? std::min(lo, zl) : zl;
            hi = any ? std::max(hi, zh) : zh;
            any = true;
        }
        if (any) {
            r.vMin = lo;
            r.vMax = hi;
        }
    }
    r.usable = std::isfinite(r.xMin) && std::isfinite(r.xMax) && std::isfinite(r.yMin) &&
               std::isfinite(r.yMax) && std::isfinite(r.vMin) && std::isfinite(r.vMax) &&
               r.xMax > r.xMin && r.yMax > r.yMin && r.vMax > r.vMin;
    return r;
}

// Needs ranges whose minimum is not above their maximum, as std::clamp is undefined otherwise; the
// usable flag confirms this.
double GraphSliceMath::sliceValue(const SliceRanges &r, int axis, double position)
{
    if (axis == 1)
        return std::clamp(position, r.xMin, r.xMax);
    if (axis == 2)
        return std::clamp(position, r.yMin, r.yMax);
    return std::clamp(position, r.vMin, r.vMax);
}

bool GraphSliceMath::edgeCrossing(double a, const SlicePoint2D &A, double b, const SlicePoint2D &B,
                                  double level, double levelScale, SlicePoint2D &at)
{
    // The tolerance grows with the values: for a = 2, b = 4 and a scale of 1 it is 4e-12. An end
    // within it counts as lying on the level.
    const double te = 1e-12 * std::max({std::abs(a), std::abs(b), levelScale});
    const double da = a - level, db = b - level;
    const bool aOn = std::abs(da) <= te, bOn = std::abs(db) <= te;
    if ((aOn && bOn) || (da > te && db > te) || (da < -te && db < -te))
        return false;
    // With nearly equal ends the division below would blow up rounding errors, so A itself serves
    // as the crossing if it lies on the level.
    if (std::abs(b - a) <= te) {
        if (!aOn)
            return false;
        at = A;
    } else {
        // Linear interpolation: a = 2, b = 4 and level 2.5 give f = 0.25, a quarter of the way
        // from A to B. The clamp keeps the point on the edge when the level is past an end by less
        // than the tolerance.
        const double f = std::clamp((level - a) / (b - a), 0.0, 1.0);
        at = {A.x + f * (B.x - A.x), A.y + f * (B.y - A.y)};
    }
    return std::isfinite(at.x) && std::isfinite(at.y);
}

QList<SliceSegment2D> GraphSliceMath::cellSegments(double x0, double x1, double y0, double y1,
                                                   double z00, double z10, double z11, double z01,
                                                   double level, double levelScale)
{
    const SlicePoint2D p00{x0, y0}, p10{x1, y0}, p11{x1, y1}, p01{x0, y1};
    // Edges 0..3: bottom, right, top, left, each from its first corner to its second.
    const struct {
        double a;
        SlicePoint2D A;
        double b;
        SlicePoint2D B;
    } edges[4] = {{z00, p00, z10, p10}, {z10, p10, z11, p11}, {z11, p11, z01, p01}, {z01, p01, z00, p00}};
    SlicePoint2D hits[4];
    int n = 0;
    for (int e = 0; e < 4; ++e) {
        SlicePoint2D at;
        if (!edgeCrossing(edges[e].a, edges[e].A, edges[e].b, edges[e].B, level, levelScale, at))
            continue;
        bool seen = false;
        // A level through a corner is met on both edges that share it. Dropping the repeat, within
        // 1e-12 in distance, makes n count distinct points.
        for (int k = 0; k < n; ++k)
            seen = seen || dist2(hits[k], at) <= 1e-24;
        if (seen)
            continue;
        hits[n++] = at;
    }
    QList<SliceSegment2D> out;
    if (n == 2) {
        out.append({hits[0], hits[1]});
    } else if (n == 4) {
        // Four crossings come one per edge, in edge order.
        const double mean = (z00 + z10 + z11 + z01) / 4.0;
        // Corners z00 = 1, z10 = 0, z11 = 1, z01 = 0 have a mean of 0.5. Level 0.5 cuts off p10
        // and p01, so the high corners stay connected; level 0.6 cuts off p00 and p11 instead.
        if (level <= mean) {
            out.append({hits[0], hits[1]});
            out.append({hits[2], hits[3]});
        } else {
            out.append({hits[0], hits[3]});
            out.append({hits[1], hits[2]});
        }
    }
    return out;
}

QList<SliceSegment2D> GraphSliceMath::isoSegments(const GraphPlotData &data, int k, double level)
{
    QList<SliceSegment2D> out;
    if (!graphGridUsable(data, k))
        return out;
    const QList<double> &z = data.z[k];
    const int nx = data.nx;
    // The floor of 1 keeps a workable tolerance for levels at or near zero.
    const double scale = std::max(std::abs(level), 1.0);
    for (int j = 0; j + 1 < data.ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            const double z00 = z[j * nx + i], z10 = z[j * nx + i + 1];
            const double z11 = z[(j + 1) * nx + i + 1], z01 = z[(j + 1) * nx + i];
            // One corner that is not finite drops the whole cell, which leaves a gap in the line.
            if (!std::isfinite(z00) || !std::isfinite(z10) || !std::isfinite(z11) ||
                !std::isfinite(z01))
                continue;
            out.append(cellSegments(data.x[i], data.x[i + 1], data.y[j], data.y[j + 1], z00, z10,
                                    z11, z01, level, scale));
        }
    return out;
}

QList<SlicePolyline> GraphSliceMath::joinSegments(QList<SliceSegment2D> segments, double tolerance)
{
    const double tol2 = tolerance * tolerance;
    QList<SlicePolyline> out;
    while (!segments.isEmpty()) {
        // Takes segments from the list, a private copy, until none is left. Each starts a line
        // that then grows at both ends.
        const SliceSegment2D start = segments.takeLast();
        SlicePolyline line{start.a, start.b};
        for (bool used = true; used;) {
            used = false;
            for (qsizetype s = 0; s < segments.size(); ++s) {
                const SliceSegment2D &g = segments[s];
                // The segment may fit either end of the line and either way round; the end that
                // does not touch is the point added. With (0,0)-(1,0) and (1,0)-(2,0), the line
                // starts as the second segment and gets (0,0) prepended. A closed contour ends up
                // with its first point repeated at the end.
                if (dist2(line.last(), g.a) <= tol2)
                    line.append(g.b);
                else if (dist2(line.last(), g.b) <= tol2)
                    line.append(g.a);
                else if (dist2(line.first(), g.b) <= tol2)
                    line.prepend(g.a);
                else if (dist2(line.first(), g.a) <= tol2)
                    line.prepend(g.b);
                else
                    continue;
                // Removal comes after the point is added because g refers into the list. The scan
                // then restarts, as a segment skipped earlier may fit the new end.
                segments.removeAt(s);
                used = true;
                break;
            }
        }
        if (line.size() >= 2)
            out.append(line);
    }
    return out;
}

QList<SlicePolyline> GraphSliceMath::profile(const GraphPlotData &data, int k, int axis, double position)
{
    QList<SlicePolyline> out;
    if (!graphGridUsable(data, k) || (axis != 1 && axis != 2))
        return out;
    const QList<double> &z = data.z[k];
    const QList<double> &g = axis == 1 ? data.x : data.y;
    const int n = axis == 1 ? data.nx : data.ny;
    int c = -1;
    // Finds the first interval that holds the position; min and max let the coordinates run up or
    // down. A position on an inner grid line takes the earlier interval, and one outside the grid
    // gives an empty result.
    for (int i = 0; i + 1 < n && c < 0; ++i) {
        const double g0 = g[i], g1 = g[i + 1];
        if (std::isfinite(g0) && std::isfinite(g1) && std::min(g0, g1) <= position &&
            position <= std::max(g0, g1))
            c = i;
    }
    if (c < 0)
        return out;
    const double g0 = g[c], g1 = g[c + 1];
    // For coordinates 0, 10, 20 and position 12.5, c is 1 and f is 0.25. Two equal coordinates
    // give 0 instead of a division by zero.
    const double f = std::clamp(g1 == g0 ? 0.0 : (position - g0) / (g1 - g0), 0.0, 1.0);
    const int nx = data.nx;
    const int count = axis == 1 ? data.ny : data.nx;
    SlicePolyline line;
    for (int r = 0; r < count; ++r) {
        // Axis 1 walks the rows between columns c and c + 1; axis 2 walks the columns between rows
        // c and c + 1.
        const double a = axis == 1 ? z[c + nx * r] : z[r + nx * c];
        const double b = axis == 1 ? z[c + 1 + nx * r] : z[r + nx * (c + 1)];
        const double u = axis == 1 ? data.y[r] : data.x[r];
        // Ends the current piece here so that no line bridges the hole; a piece of a single point
        // is dropped.
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(u)) {
            if (line.size() >= 2)
                out.append(line);
            line.clear();
            continue;
        }
        line.append({u, a + f * (b - a)});
    }
    if (line.size() >= 2)
        out.append(line);
    return out;
}
