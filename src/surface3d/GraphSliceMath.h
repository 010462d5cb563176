#pragma once
// The geometry of a slice through the surfaces, as pure functions: the ranges the plane lives
// in, iso-lines of one grid by marching squares (saddle cells split by the cell mean), joining
// segments into polylines, and profiles along a grid line.

#include "surface3d/types/GraphPlotTypes.h"

struct SlicePoint2D {
    double x = 0.0;
    double y = 0.0;
};

struct SliceSegment2D {
    SlicePoint2D a;
    SlicePoint2D b;
};

using SlicePolyline = QList<SlicePoint2D>;

// The extents of the three axes a slice can cut: data x, data y and the values.
struct SliceRanges {
    double xMin = 0, xMax = 1;
    double yMin = 0, yMax = 1;
    double vMin = 0, vMax = 1;
    bool usable = false; // all ends finite, each maximum above its minimum
};

class GraphSliceMath
{
public:
    GraphSliceMath() = delete;

    // Fixed axis ranges of the frame, or with automatic ranges the extent of the data.
    static SliceRanges ranges(const GraphPlotFrame &frame, const GraphPlotData &data);
    // The position clamped into the range of its axis: 0 values, 1 data x, 2 data y.
    static double sliceValue(const SliceRanges &r, int axis, double position);

    // Where an edge from value a at A to value b at B crosses the level; false when it does not
    // (an edge lying on the level does not count). levelScale scales the tolerance.
    static bool edgeCrossing(double a, const SlicePoint2D &A, double b, const SlicePoint2D &B,
                             double level, double levelScale, SlicePoint2D &at);
    // Iso-line segments of one cell with corners z00 (x0, y0), z10 (x1, y0), z11 (x1, y1) and
    // z01 (x0, y1). A saddle (four crossings) joins edges 0-1 and 2-3 when the level is at most
    // the corners' mean, else 0-3 and 1-2.
    static QList<SliceSegment2D> cellSegments(double x0, double x1, double y0, double y1,
                                              double z00, double z10, double z11, double z01,
                                              double level, double levelScale);
    // Segments of the whole grid k of data at the level, cell by cell (rows outer).
    static QList<SliceSegment2D> isoSegments(const GraphPlotData &data, int k, double level);
    // Joins segments whose ends lie within tolerance into polylines of two or more points.
    static QList<SlicePolyline> joinSegments(QList<SliceSegment2D> segments, double tolerance);
    // The profile of grid k along x = position (axis 1) or y = position (axis 2), split where a
    // value or coordinate is not finite.
    static QList<SlicePolyline> profile(const GraphPlotData &data, int k, int axis, double position);
};
