/*
 * Builds a triangle mesh over scattered samples by adding them one at a time inside a single
 * enclosing triangle. For each sample it walks from the newest triangle towards the sample,
 * gathers the connected triangles whose circumcircle holds it, retires them and joins their
 * outline to the sample. Retired triangles stay in tris with alive false, so indices and neighbour
 * links remain valid, and kept() filters them out. Until insertAll() has run, kept() is empty.
 */
#include "GraphTriangulation.h"

double graphOrient(const GraphWorkPoint &a, const GraphWorkPoint &b, const GraphWorkPoint &p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Works for either winding: o is the orientation of A, B, C and decides which sign of D means
// inside. For A (0, 0), B (1, 0), C (0, 1), the point (1, 1) gives D = 0 and is not inside, so
// four corners of a square cause no conflict. A point equal to a corner also gives 0.
bool graphInCircumcircle(const GraphWorkPoint &A, const GraphWorkPoint &B, const GraphWorkPoint &C,
                         const GraphWorkPoint &P)
{
    const double o = (C.y - A.y) * (B.x - A.x) - (C.x - A.x) * (B.y - A.y);
    const double ax = A.x - P.x, ay = A.y - P.y;
    const double bx = B.x - P.x, by = B.y - P.y;
    const double cx = C.x - P.x, cy = C.y - P.y;
    const double D = (ax * ax + ay * ay) * (bx * cy - cx * by) -
                     (bx * bx + by * by) * (ax * cy - cx * ay) +
                     (cx * cx + cy * cy) * (ax * by - bx * ay);
    return (o > 0 && D > 1e-14) || (o <= 0 && D < -1e-14);
}

// Only a reference to the points is kept, so they must outlive this object, and they must hold n +
// 3 entries for the enclosing corners.
GraphTriangulation::GraphTriangulation(const std::vector<GraphWorkPoint> &points, int n)
    : pts(points), count(n)
{
    tris.reserve(std::size_t(n) * 7 + 8);
    // The corners are stored counter-clockwise.
    tris.push_back(GraphTri{{n, n + 2, n + 1}, {-1, -1, -1}, true});
}

void GraphTriangulation::insertAll()
{
    for (int i = 0; i < count; ++i)
        insert(i);
}

std::vector<int> GraphTriangulation::kept() const
{
    std::vector<int> out;
    for (int t = 0; t < int(tris.size()); ++t)
        if (isKept(t))
            out.push_back(t);
    return out;
}

// Indices from count upwards are the enclosing corners, so a triangle touching one of them is not
// part of the result.
bool GraphTriangulation::isKept(int t) const
{
    const GraphTri &T = tris[std::size_t(t)];
    return T.alive && T.v[0] < count && T.v[1] < count && T.v[2] < count;
}

bool GraphTriangulation::conflicts(int t, const GraphWorkPoint &P) const
{
    const GraphTri &T = tris[std::size_t(t)];
    return graphInCircumcircle(pts[std::size_t(T.v[0])], pts[std::size_t(T.v[1])],
                               pts[std::size_t(T.v[2])], P);
}

// Edge k runs from v[k+1] to v[k+2], and P to its right means the walk crosses it. A point on an
// edge counts as inside. The step limit ends a walk that rounding sends in circles.
int GraphTriangulation::locate(const GraphWorkPoint &P) const
{
    int t = hint;
    for (std::size_t steps = 0; steps <= tris.size(); ++steps) {
        const GraphTri &T = tris[std::size_t(t)];
        int next = -1;
        for (int k = 0; k < 3 && next < 0; ++k) {
            const GraphWorkPoint &a = pts[std::size_t(T.v[(k + 1) % 3])];
            const GraphWorkPoint &b = pts[std::size_t(T.v[(k + 2) % 3])];
            if (graphOrient(a, b, P) < 0 && T.n[std::size_t(k)] >= 0)
                next = T.n[std::size_t(k)];
        }
        if (next < 0)
            return t;
        t = next;
    }
    return -1;
}

void GraphTriangulation::insert(int p)
{
    const GraphWorkPoint &P = pts[std::size_t(p)];
    int seed = locate(P);
    if (seed < 0 || !tris[std::size_t(seed)].alive || !conflicts(seed, P)) {
        // A point on or next to a corner of its triangle: any conflicting triangle will do.
        seed = -1;
        for (int t = 0; t < int(tris.size()) && seed < 0; ++t)
            if (tris[std::size_t(t)].alive && conflicts(t, P))
                seed = t;
        if (seed < 0)
            return; // nothing's circumcircle holds it: the sample is not used
    }

    if (mark.size() < tris.size())
        mark.resize(tris.capacity(), 0);
    // A new stamp makes the marks of earlier insertions stale without clearing the array; fresh
    // entries are 0, which no stamp equals.
    ++stamp;
    std::vector<int> cavity{seed};
    mark[std::size_t(seed)] = stamp;
    // Grow the cavity over neighbours whose circumcircle holds P.
    for (std::size_t q = 0; q < cavity.size(); ++q) {
        const GraphTri &T = tris[std::size_t(cavity[q])];
        for (int k = 0; k < 3; ++k) {
            const int nb = T.n[std::size_t(k)];
            if (nb >= 0 && mark[std::size_t(nb)] != stamp && conflicts(nb, P)) {
                mark[std::size_t(nb)] = stamp;
                cavity.push_back(nb);
            }
        }
    }

    // A directed edge a->b of the cavity's outline, the triangle beyond it (-1 at the border) and
    // the cavity triangle it belonged to.
    struct Rim {
        int a, b, outer, inner;
    };
    std::vector<Rim> rim;
    // The cavity must be star-shaped from P; take in a neighbour whose edge P does not see.
    for (bool grown = true; grown;) {
        grown = false;
        // Edges collected before the cavity grew may now lie inside it, so the outline is gathered
        // anew.
        rim.clear();
        for (int t : cavity) {
            const GraphTri &T = tris[std::size_t(t)];
            for (int k = 0; k < 3; ++k) {
                const int nb = T.n[std::size_t(k)];
                if (nb >= 0 && mark[std::size_t(nb)] == stamp)
                    continue;
                const int a = T.v[std::size_t((k + 1) % 3)];
                const int b = T.v[std::size_t((k + 2) % 3)];
                if (graphOrient(pts[std::size_t(a)], pts[std::size_t(b)], P) <= 0) {
                    // There is no neighbour to take in, so the sample is dropped; no triangle has
                    // been changed yet.
                    if (nb < 0)
                        return;
                    mark[std::size_t(nb)] = stamp;
                    cavity.push_back(nb);
                    grown = true;
                    break;
                }
                rim.push_back({a, b, nb, t});
            }
            // The push_back may have invalidated the iterator over cavity, so the loop must be
            // left before it advances.
            if (grown)
                break;
        }
    }

    for (int t : cavity)
        tris[std::size_t(t)].alive = false;
    if (startAt.size() < pts.size())
        startAt.assign(pts.size(), -1);
    std::vector<int> made;
    made.reserve(rim.size());
    for (const Rim &r : rim) {
        const int t = int(tris.size());
        // Corner order a, b, p puts the outer neighbour at n[2], opposite p. The reference O is
        // taken only after this push_back, which may move the vector.
        tris.push_back(GraphTri{{r.a, r.b, p}, {-1, -1, r.outer}, true});
        if (r.outer >= 0) {
            GraphTri &O = tris[std::size_t(r.outer)];
            for (int k = 0; k < 3; ++k)
                if (O.n[std::size_t(k)] == r.inner)
                    O.n[std::size_t(k)] = t;
        }
        startAt[std::size_t(r.a)] = t;
        made.push_back(t);
    }
    // Link the fan around P: the edge b-p of [a, b, p] is the edge p-b of [b, c, p].
    for (int t : made) {
        GraphTri &T = tris[std::size_t(t)];
        // With rim edges 4->7 and 7->9 around p, startAt[7] finds [7, 9, p] as the neighbour of
        // [4, 7, p] across the edge 7-p.
        const int next = startAt[std::size_t(T.v[1])];
        T.n[0] = next;
        if (next >= 0)
            tris[std::size_t(next)].n[1] = t;
    }
    // Resets just the entries used, so the next insertion finds -1 everywhere without refilling
    // the array.
    for (int t : made)
        startAt[std::size_t(tris[std::size_t(t)].v[0])] = -1;
    if (mark.size() < tris.size())
        mark.resize(tris.capacity(), 0);
    hint = made.empty() ? 0 : made.back();
}
