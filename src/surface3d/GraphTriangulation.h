#pragma once
// The Delaunay triangulation under the gridding, on points already scaled to a unit box.

#include <array>
#include <vector>

// One accepted sample (or corner of the enclosing triangle), in normalised coordinates.
struct GraphWorkPoint {
    double x;
    double y;
    double z;
};

// A triangle of the triangulation, counter-clockwise; n[k] lies across the edge opposite v[k].
struct GraphTri {
    std::array<int, 3> v;
    std::array<int, 3> n;
    bool alive;
};

// Twice the signed area of a, b, p: positive when p lies left of a->b.
double graphOrient(const GraphWorkPoint &a, const GraphWorkPoint &b, const GraphWorkPoint &p);
// Whether p lies inside the circumcircle of a, b, c, beyond a small tolerance.
bool graphInCircumcircle(const GraphWorkPoint &A, const GraphWorkPoint &B, const GraphWorkPoint &C,
                         const GraphWorkPoint &P);

// Incremental Bowyer-Watson over points[0..n) with the enclosing corners at n, n+1, n+2.
// Triangles know their neighbours, so each insertion walks to the point and grows the cavity
// from there instead of testing every triangle.
class GraphTriangulation
{
public:
    GraphTriangulation(const std::vector<GraphWorkPoint> &points, int n);

    // Inserts points 0..n-1 in order; a point no circumcircle holds is left out.
    void insertAll();
    // Alive triangles of samples only, in creation order.
    std::vector<int> kept() const;
    bool isKept(int t) const;

    std::vector<GraphTri> tris;

private:
    bool conflicts(int t, const GraphWorkPoint &P) const;
    // The triangle holding P, by walking across the edges P lies beyond; -1 when lost.
    int locate(const GraphWorkPoint &P) const;
    void insert(int p);

    const std::vector<GraphWorkPoint> &pts;
    int count;
    int hint = 0;
    int stamp = 0;
    std::vector<int> mark;
    std::vector<int> startAt;
};
