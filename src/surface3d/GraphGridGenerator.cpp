/*
 * Turns scattered samples into grid values: samples are filtered, scaled to a unit box and
 * triangulated, then each grid node gets a linear, inverse-distance or blended value. The internal
 * grid function does all of this and both delaunayLinear overloads only enter it, while gridSets
 * runs it once per set over one common box and lets the first success fix the size. Indices tie
 * the steps together: samples stay at the front of the point list and three helper corners follow
 * them, so the order of that list must not change once triangulation has begun.
 */
#include "GraphGridGenerator.h"

#include "GraphTriangulation.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Widens the x-y box to take in p; the first point sets it. The caller judges valid.
void widen(GraphGridBox &box, const GraphXYZPoint &p, bool first)
{
    if (first) {
        box.minX = box.maxX = p.x;
        box.minY = box.maxY = p.y;
    }
    box.minX = std::min(box.minX, p.x);
    box.maxX = std::max(box.maxX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxY = std::max(box.maxY, p.y);
}

// An undirected boundary edge.
struct Edge {
    int a;
    int b;
};

// A sample needs a finite z as well as a finite position, so a NaN value removes it from the
// boxes, the sample counts and the grids alike.
bool finite(const GraphXYZPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Samples in buckets over their box, for the nearest-neighbour searches of the IDW value.
class SampleGrid
{
public:
    // Keeps a reference to the points, so they must outlive this object and stay unchanged. It
    // needs n of at least 1, and n leaves out the helper corners stored behind the samples, whose
    // z of 0 would otherwise enter the averages.
    SampleGrid(const std::vector<GraphWorkPoint> &points, int n) : pts(points), count(n)
    {
        minX = maxX = pts[0].x;
        minY = maxY = pts[0].y;
        for (int i = 1; i < n; ++i) {
            minX = std::min(minX, pts[std::size_t(i)].x);
            maxX = std::max(maxX, pts[std::size_t(i)].x);
            minY = std::min(minY, pts[std::size_t(i)].y);
            maxY = std::max(maxY, pts[std::size_t(i)].y);
        }
        // Aims at about two samples per cell: 200 samples give a side of 10, hence 100 cells.
        side = std::max(1, int(std::sqrt(double(n) / 2.0)));
        // The tiny lower limit keeps the divisions in cellX and cellY defined when all samples
        // share one x or one y.
        cellW = std::max((maxX - minX) / side, 1e-300);
        cellH = std::max((maxY - minY) / side, 1e-300);
        cells.assign(std::size_t(side) * side, {});
        for (int i = 0; i < n; ++i)
            cells[std::size_t(cellY(pts[std::size_t(i)].y)) * side + cellX(pts[std::size_t(i)].x)]
                .push_back(i);
    }

    // Inverse-distance value at (x, y) from the idwNeighbours nearest samples; nearer first,
    // and among equal distances the earlier sample.
    double idw(double x, double y) const
    {
        struct Cand {
            double d2;
            int i;
        };
        // With fewer samples than neighbours wanted, k is the sample count, so the candidate list
        // can still become full.
        const int k = std::min(GraphGridGenerator::idwNeighbours, count);
        std::array<Cand, GraphGridGenerator::idwNeighbours> best{};
        int have = 0;
        int exact = -1;
        const auto earlier = [](const Cand &l, const Cand &r) {
            return l.d2 < r.d2 || (l.d2 == r.d2 && l.i < r.i);
        };
        const auto consider = [&](int i) {
            const double dx = x - pts[std::size_t(i)].x, dy = y - pts[std::size_t(i)].y;
            const Cand c{dx * dx + dy * dy, i};
            // Samples within 1e-10 of the query count as a hit, and the lowest index wins whatever
            // the visiting order. This is noted before the early return below, so a full candidate
            // list cannot hide a hit.
            if (c.d2 <= 1e-20 && (exact < 0 || i < exact))
                exact = i;
            if (have == k && !earlier(c, best[std::size_t(k - 1)]))
                return;
            // Insert in order; a full list drops its farthest.
            int at = have < k ? have++ : k - 1;
            for (; at > 0 && earlier(c, best[std::size_t(at - 1)]); --at)
                best[std::size_t(at)] = best[std::size_t(at - 1)];
            best[std::size_t(at)] = c;
        };
        const int cx = cellX(x), cy = cellY(y);
        const double step = std::min(cellW, cellH);
        // Searches square rings of cells around the query's own cell. That cell is clamped into
        // the grid, so ring side - 1 already reaches the farthest cell and the loop ends even if
        // the distance test never stops it.
        for (int r = 0; r <= side; ++r) {
            for (int j = cy - r; j <= cy + r; ++j) {
                if (j < 0 || j >= side)
                    continue;
                const bool edgeRow = (j == cy - r || j == cy + r);
                // Top and bottom rows of a ring are walked cell by cell, the rows between only at
                // their two ends. At r = 2 such a row visits cx - 2 and cx + 2; the cells between
                // were seen in smaller rings.
                for (int i = cx - r; i <= cx + r; i += (edgeRow || r == 0) ? 1 : 2 * r) {
                    if (i < 0 || i >= side)
                        continue;
                    for (int s : cells[std::size_t(j) * side + i])
                        consider(s);
                }
            }
            // Samples not yet seen lie at least r cells away.
            if (have == k && (r * step) * (r * step) > best[std::size_t(k - 1)].d2)
                break;
        }
        // Returning the sample's own z here also keeps the division by the squared distance below
        // away from zero.
        if (exact >= 0)
            return pts[std::size_t(exact)].z;
        if (have == 0)
            return 0.0;
        double sw = 0.0, swz = 0.0;
        for (int c = 0; c < have; ++c) {
            // The weight is one over the squared distance. Squared distances 1 and 4 with z 10 and
            // 20 give weights 1 and 0.25, so the value is (10 + 5) / 1.25 = 12.
            const double w = 1.0 / best[std::size_t(c)].d2;
            sw += w;
            swz += w * pts[std::size_t(best[std::size_t(c)].i)].z;
        }
        if (!(sw > 0.0))
            return pts[std::size_t(best[0].i)].z;
        return swz / sw;
    }

private:
    int cellX(double x) const
    {
        return std::clamp(int(std::floor((x - minX) / cellW)), 0, side - 1);
    }
    int cellY(double y) const
    {
        return std::clamp(int(std::floor((y - minY) / cellH)), 0, side - 1);
    }

    const std::vector<GraphWorkPoint> &pts;
    int count;
    int side = 1;
    double minX = 0, maxX = 0, minY = 0, maxY = 0, cellW = 1, cellH = 1;
    std::vector<std::vector<int>> cells;
};

// The finite samples without later repeats of one position (first one wins). Two positions are
// the same when both coordinates agree within 1e-12 of the larger magnitude (at least 1).
QList<GraphXYZPoint> acceptedSamples(const GraphIrregularSurfaceData &data)
{
    QList<GraphXYZPoint> accepted;
    accepted.reserve(data.points.size());
    double magnitude = 1.0;
    for (const GraphXYZPoint &p : data.points)
        if (finite(p))
            magnitude = std::max({magnitude, std::abs(p.x), std::abs(p.y)});
    // Any two repeats lie in neighbouring cells of this size.
    const double cell = 4e-12 * magnitude;
    // Maps a cell to the indices of the accepted samples in it, so a sample is compared only with
    // those nearby. The largest possible tolerance is a quarter of a cell, and cell numbers stay
    // near 2.5e11 at most, well within 64 bits.
    QHash<QPair<qint64, qint64>, QList<int>> buckets;
    for (const GraphXYZPoint &p : data.points) {
        if (!finite(p))
            continue;
        const qint64 cx = qint64(std::floor(p.x / cell));
        const qint64 cy = qint64(std::floor(p.y / cell));
        const double s = std::max({1.0, std::abs(p.x), std::abs(p.y)});
        bool repeat = false;
        // Looks at the sample's cell and its eight neighbours, because two repeats can lie on
        // either side of a cell border.
        for (qint64 i = cx - 1; i <= cx + 1 && !repeat; ++i)
            for (qint64 j = cy - 1; j <= cy + 1 && !repeat; ++j) {
                const auto it = buckets.constFind({i, j});
                if (it == buckets.cend())
                    continue;
                for (int a : *it) {
                    const GraphXYZPoint &q = accepted.at(a);
                    const double tol = 1e-12 * std::max({s, std::abs(q.x), std::abs(q.y)});
                    if (std::abs(p.x - q.x) <= tol && std::abs(p.y - q.y) <= tol) {
                        repeat = true;
                        break;
                    }
                }
            }
        if (repeat)
            continue;
        buckets[{cx, cy}].append(int(accepted.size()));
        accepted.append(p);
    }
    return accepted;
}

// Distance from p to the segment p0-p1.
double segmentDistance(double px, double py, const GraphWorkPoint &p0, const GraphWorkPoint &p1)
{
    const double ex = p1.x - p0.x, ey = p1.y - p0.y;
    const double len2 = ex * ex + ey * ey;
    // A segment of almost no length is treated as its first point, which avoids dividing by zero.
    if (len2 <= 1e-30)
        return std::hypot(px - p0.x, py - p0.y);
    // t is the foot of the perpendicular along the segment, clamped to its ends. For the segment
    // (0,0)-(1,0) and the point (2,0), t goes from 2 to 1 and the distance is 1.
    const double t = std::clamp(((px - p0.x) * ex + (py - p0.y) * ey) / len2, 0.0, 1.0);
    return std::hypot(px - (p0.x + t * ex), py - (p0.y + t * ey));
}

// Does the work for one set. box may be null, and one not marked valid is ignored. Each early
// return hands back the record as default-constructed, so callers recognise failure by its empty z
// list.
GraphPlotData grid(const GraphIrregularSurfaceData &data, int nx, int ny, const GraphGridBox *box)
{
    GraphPlotData out;
    const QList<GraphXYZPoint> accepted = acceptedSamples(data);
    const int n = int(accepted.size());
    if (n < 3)
        return out;

    // One size below 2 replaces both, so a valid nx does not survive next to an ny of 0.
    if (nx < 2 || ny < 2)
        GraphGridGenerator::autoGridSize(data, nx, ny);
    nx = std::clamp(nx, 2, GraphGridGenerator::maxGridSize);
    ny = std::clamp(ny, 2, GraphGridGenerator::maxGridSize);

    GraphGridBox own;
    for (qsizetype i = 0; i < accepted.size(); ++i)
        widen(own, accepted[i], i == 0);
    // Without extent on both axes the samples form no triangle. The test uses the samples' own
    // box, because a wider shared box would hide that they lie on one line.
    if (!(own.maxX - own.minX > 0) || !(own.maxY - own.minY > 0))
        return out;

    double minX = own.minX, maxX = own.maxX, minY = own.minY, maxY = own.maxY;
    if (box && box->valid) {
        minX = std::min(minX, box->minX);
        maxX = std::max(maxX, box->maxX);
        minY = std::min(minY, box->minY);
        maxY = std::max(maxY, box->maxY);
    }
    const double spanX = maxX - minX, spanY = maxY - minY;

    // Work on the box scaled to 0..1 on both axes.
    std::vector<GraphWorkPoint> pts;
    // Room for the samples and the three helper corners added below.
    pts.reserve(std::size_t(n) + 3);
    for (const GraphXYZPoint &p : accepted)
        pts.push_back({(p.x - minX) / spanX, (p.y - minY) / spanY, p.z});
    {
        // The helper triangle is built around the samples' own box, not the shared one, so its
        // size follows the samples even when they fill a small part of the grid. With equal boxes
        // the centre is 0.5, d is 1 and the corners are (-19.5, -0.5), (0.5, 20.5) and (20.5,
        // -0.5).
        const double lx = (own.minX - minX) / spanX, hx = (own.maxX - minX) / spanX;
        const double ly = (own.minY - minY) / spanY, hy = (own.maxY - minY) / spanY;
        const double cx = (hx + lx) * 0.5, cy = (hy + ly) * 0.5, d = std::max(hx - lx, hy - ly);
        pts.push_back({cx - 20 * d, cy - d, 0.0});
        pts.push_back({cx, cy + 20 * d, 0.0});
        pts.push_back({cx + 20 * d, cy - d, 0.0});
    }

    // Each axis was scaled by its own span, so the triangles are chosen by distances in the unit
    // box, not in data units. The count n tells samples from helper corners.
    GraphTriangulation tri(pts, n);
    tri.insertAll();
    const std::vector<int> kept = tri.kept();
    if (kept.empty())
        return out;

    // Edges of exactly one kept triangle: the boundary of the triangulated area.
    std::vector<Edge> boundary;
    for (int t : kept) {
        const GraphTri &T = tri.tris[std::size_t(t)];
        for (int k = 0; k < 3; ++k) {
            // Neighbour k lies across the edge joining the other two corners: k = 0 pairs with
            // corners 1 and 2, k = 2 with corners 0 and 1. An edge with no kept triangle beyond it
            // is part of the boundary.
            const int nb = T.n[std::size_t(k)];
            if (nb < 0 || !tri.isKept(nb))
                boundary.push_back({T.v[std::size_t((k + 1) % 3)], T.v[std::size_t((k + 2) % 3)]});
        }
    }

    out.nx = nx;
    out.ny = ny;
    out.x.reserve(nx);
    out.y.reserve(ny);
    for (int i = 0; i < nx; ++i)
        out.x.append((i * spanX) / (nx - 1) + minX);
    for (int j = 0; j < ny; ++j)
        out.y.append((j * spanY) / (ny - 1) + minY);
    // Node positions are scaled back from the stored coordinates, so each value is worked out at
    // the rounded position that is handed out.
    std::vector<double> xn(static_cast<std::size_t>(nx)), yn(static_cast<std::size_t>(ny));
    for (int i = 0; i < nx; ++i)
        xn[std::size_t(i)] = (out.x[i] - minX) / spanX;
    for (int j = 0; j < ny; ++j)
        yn[std::size_t(j)] = (out.y[j] - minY) / spanY;

    // The blend band is 2.5 cell diagonals wide in scaled units, so it narrows as the grid gets
    // finer. A 101 by 101 grid has steps of 0.01 and a band of about 0.035.
    const double band = 2.5 * std::hypot(1.0 / (nx - 1), 1.0 / (ny - 1));

    // Linear value of each node from the first kept triangle that holds it.
    const std::size_t nodes = std::size_t(nx) * std::size_t(ny);
    std::vector<double> linear(nodes, 0.0);
    std::vector<char> inside(nodes, 0);
    const double pad = 1e-9;
    for (int t : kept) {
        const GraphTri &T = tri.tris[std::size_t(t)];
        const GraphWorkPoint &A = pts[std::size_t(T.v[0])];
        const GraphWorkPoint &B = pts[std::size_t(T.v[1])];
        const GraphWorkPoint &C = pts[std::size_t(T.v[2])];
        // This is twice the signed area of the triangle. One of almost no area is skipped, as the
        // weights below divide by it; its nodes stay open to other triangles or to the
        // inverse-distance value.
        const double den = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
        if (std::abs(den) <= 1e-20)
            continue;
        const double bx0 = std::min({A.x, B.x, C.x}) - pad, bx1 = std::max({A.x, B.x, C.x}) + pad;
        const double by0 = std::min({A.y, B.y, C.y}) - pad, by1 = std::max({A.y, B.y, C.y}) + pad;
        // Node i sits at about i / (nx - 1), so the triangle's extent converts to a node range,
        // with one more node on each side against rounding. With nx = 11, an extent of 0.32 to
        // 0.58 tests nodes 3 to 6, although only 4 and 5 lie within it.
        const int i0 = std::max(0, int(std::ceil(bx0 * (nx - 1))) - 1);
        const int i1 = std::min(nx - 1, int(std::floor(bx1 * (nx - 1))) + 1);
        const int j0 = std::max(0, int(std::ceil(by0 * (ny - 1))) - 1);
        const int j1 = std::min(ny - 1, int(std::floor(by1 * (ny - 1))) + 1);
        for (int j = j0; j <= j1; ++j) {
            const double py = yn[std::size_t(j)];
            for (int i = i0; i <= i1; ++i) {
                const std::size_t node = std::size_t(j) * std::size_t(nx) + std::size_t(i);
                if (inside[node])
                    continue;
                const double px = xn[std::size_t(i)];
                // wA, wB and wC are barycentric weights: they add up to 1 and none is negative
                // inside the triangle. The small negative allowance accepts nodes on an edge.
                // Weights 0.5, 0.25, 0.25 with z 10, 20, 40 give 20.
                const double wA = ((B.y - C.y) * (px - C.x) + (C.x - B.x) * (py - C.y)) / den;
                const double wB = ((C.y - A.y) * (px - C.x) + (A.x - C.x) * (py - C.y)) / den;
                const double wC = 1.0 - wA - wB;
                if (wA >= -1e-10 && wB >= -1e-10 && wC >= -1e-10) {
                    inside[node] = 1;
                    linear[node] = (wA * A.z + wB * B.z) + wC * C.z;
                }
            }
        }
    }

    // Boundary edges by bucket, each in every bucket within the band of it.
    const int buckets = std::clamp(int(std::sqrt(double(boundary.size()))) * 2, 1, 128);
    std::vector<std::vector<int>> near(std::size_t(buckets) * buckets);
    // The clamp puts 1.0, and positions pushed outside the unit box by the band, into the
    // outermost buckets.
    const auto bucketOf = [buckets](double v) {
        return std::clamp(int(std::floor(v * buckets)), 0, buckets - 1);
    };
    for (int e = 0; e < int(boundary.size()); ++e) {
        const GraphWorkPoint &p0 = pts[std::size_t(boundary[std::size_t(e)].a)];
        const GraphWorkPoint &p1 = pts[std::size_t(boundary[std::size_t(e)].b)];
        // The edge's box is widened by the band before it is entered, so a node finds every edge
        // within the band by reading its own bucket alone. A narrower margin would miss edges and
        // leave steps in the blend.
        const int i0 = bucketOf(std::min(p0.x, p1.x) - band), i1 = bucketOf(std::max(p0.x, p1.x) + band);
        const int j0 = bucketOf(std::min(p0.y, p1.y) - band), j1 = bucketOf(std::max(p0.y, p1.y) + band);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                near[std::size_t(j) * buckets + i].push_back(e);
    }

    const SampleGrid samples(pts, n);
    QList<double> z(qsizetype(nodes), 0.0);
    for (int j = 0; j < ny; ++j) {
        const double py = yn[std::size_t(j)];
        for (int i = 0; i < nx; ++i) {
            const double px = xn[std::size_t(i)];
            const std::size_t node = std::size_t(j) * std::size_t(nx) + std::size_t(i);
            if (!inside[node]) {
                z[qsizetype(node)] = samples.idw(px, py);
                continue;
            }
            // Starting at the band width means that a node with no closer edge keeps its plain
            // linear value.
            double dmin = band;
            for (int e : near[std::size_t(bucketOf(py)) * buckets + bucketOf(px)])
                dmin = std::min(dmin, segmentDistance(px, py, pts[std::size_t(boundary[std::size_t(e)].a)],
                                                      pts[std::size_t(boundary[std::size_t(e)].b)]));
            if (dmin < band) {
                const double t = std::clamp(dmin / band, 0.0, 1.0);
                // Smoothstep weight of the linear value: 0 on the boundary, about 0.16 at a
                // quarter of the band, 0.5 halfway and 1 at its inner end. On the boundary the
                // result is therefore the inverse-distance value that is also used outside.
                const double s = t * t * (3.0 - 2.0 * t);
                z[qsizetype(node)] = s * linear[node] + (1.0 - s) * samples.idw(px, py);
            } else {
                z[qsizetype(node)] = linear[node];
            }
        }
    }

    out.z.append(z);
    out.names.append(data.name.isEmpty() ? QStringLiteral("Generated surface") : data.name);
    return out;
}

} // namespace

void GraphGridGenerator::autoGridSize(const GraphIrregularSurfaceData &data, int &nx, int &ny)
{
    int n = 0;
    GraphGridBox b;
    for (const GraphXYZPoint &p : data.points) {
        if (!finite(p))
            continue;
        widen(b, p, n == 0);
        ++n;
    }
    // Too few samples for a triangle give the smallest size that grid accepts.
    if (n < 3) {
        nx = ny = 2;
        return;
    }
    // The lower limits keep the aspect ratio defined when the samples share one x or one y.
    const double spanX = std::max(1e-12, b.maxX - b.minX);
    const double spanY = std::max(1e-12, b.maxY - b.minY);
    const double target = std::clamp(4.0 * n, 400.0, 40000.0);
    const double aspect = spanX / spanY;
    // The two sizes multiply to about target and have the ratio aspect. For 250 samples in a box
    // four times as wide as high, target is 1000 and the sizes are 63 and 16. The limits of 10 and
    // 300 can move the product away from target.
    nx = std::clamp(int(std::round(std::sqrt(target * aspect))), 10, 300);
    ny = std::clamp(int(std::round(std::sqrt(target / aspect))), 10, 300);
}

GraphPlotData GraphGridGenerator::delaunayLinear(const GraphIrregularSurfaceData &data, int nx, int ny)
{
    return grid(data, nx, ny, nullptr);
}

GraphPlotData GraphGridGenerator::delaunayLinear(const GraphIrregularSurfaceData &data, int nx,
                                                 int ny, const GraphGridBox &box)
{
    return grid(data, nx, ny, &box);
}

GraphGridBox GraphGridGenerator::unionBox(const QList<GraphIrregularSurfaceData> &sets)
{
    GraphGridBox box;
    bool any = false;
    for (const GraphIrregularSurfaceData &set : sets)
        for (const GraphXYZPoint &p : set.points) {
            if (!finite(p))
                continue;
            widen(box, p, !any);
            any = true;
        }
    // Only the union needs extent: two sets lying at x = 0 and x = 2 span a width of 2 together,
    // though neither has one alone.
    box.valid = any && box.maxX - box.minX > 0 && box.maxY - box.minY > 0;
    return box;
}

GraphPlotData GraphGridGenerator::gridSets(const QList<GraphIrregularSurfaceData> &sets, int nx, int ny)
{
    GraphPlotData out;
    const GraphGridBox box = unionBox(sets);
    QList<GraphPlotData> grids(sets.size());
    int first = -1;
    // Tries the sets in order until one yields a grid. Those before it have been tried and stay
    // empty, so the second loop grids only the later ones.
    for (int k = 0; k < sets.size() && first < 0; ++k) {
        grids[k] = delaunayLinear(sets[k], nx, ny, box);
        if (!grids[k].z.isEmpty())
            first = k;
    }
    if (first >= 0) {
        // The first grid fixes the size, the coordinates follow from the shared box.
        out.nx = grids[first].nx;
        out.ny = grids[first].ny;
        out.x = grids[first].x;
        out.y = grids[first].y;
        for (int k = 0; k < sets.size(); ++k) {
            // Passing the size already found stops each set from choosing its own. If set 0 cannot
            // be gridded and set 1 gives 63 by 16, set 2 is gridded at 63 by 16 too.
            if (k > first)
                grids[k] = delaunayLinear(sets[k], out.nx, out.ny, box);
            // The empty list holds the place of a failed set, so that grid k, name k and set k
            // keep belonging together.
            out.z.append(grids[k].z.isEmpty() ? QList<double>() : grids[k].z.first());
            out.names.append(sets[k].name.isEmpty() ? QStringLiteral("Generated surface")
                                                    : sets[k].name);
        }
    }
    // The overlays are added even when no set could be gridded, and they carry all points of a
    // set, including repeats and non-finite ones.
    for (int k = 0; k < sets.size(); ++k)
        out.overlays.append(GraphPointSeriesData{sets[k].name, sets[k].points, k});
    return out;
}

// Unlike grid, this drops no repeats and no non-finite points; the caller has to pass distinct,
// finite ones. Each point keeps its position in the list, so the returned indices apply directly
// to the input.
QList<GraphGridGenerator::Triangle> GraphGridGenerator::triangulate(const QList<GraphXYZPoint> &points)
{
    QList<Triangle> out;
    const int n = int(points.size());
    if (n < 3)
        return out;
    GraphGridBox b;
    for (int i = 0; i < n; ++i)
        widen(b, points[i], i == 0);
    const double minX = b.minX, minY = b.minY;
    const double spanX = b.maxX - minX, spanY = b.maxY - minY;
    if (!(spanX > 0) || !(spanY > 0))
        return out;
    std::vector<GraphWorkPoint> pts;
    pts.reserve(std::size_t(n) + 3);
    for (const GraphXYZPoint &p : points)
        pts.push_back({(p.x - minX) / spanX, (p.y - minY) / spanY, p.z});
    // The same helper corners as in grid, for a box that always has centre 0.5 and size 1.
    pts.push_back({0.5 - 20, 0.5 - 1, 0.0});
    pts.push_back({0.5, 0.5 + 20, 0.0});
    pts.push_back({0.5 + 20, 0.5 - 1, 0.0});
    GraphTriangulation tri(pts, n);
    tri.insertAll();
    for (int t : tri.kept()) {
        const GraphTri &T = tri.tris[std::size_t(t)];
        out.append({T.v[0], T.v[1], T.v[2]});
    }
    return out;
}
