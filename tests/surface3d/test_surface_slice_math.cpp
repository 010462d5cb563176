// Surface plots: the geometry of slices as pure functions (marching squares with the saddle
// rule, joining segments, profiles along grid lines, slice ranges).

#include "surface3d/GraphSliceMath.h"
#include "surface_test_support.h"
#include "tovu_test.h"

#include <cmath>

using Segs = QList<QList<QPointF>>;
// Lets the list be stored in a QVariant, which is how addColumn() and QFETCH pass test data.
Q_DECLARE_METATYPE(Segs)

namespace {

// Flattens segments to pairs of points, keeping their order and direction, since the expected
// lists fix both.
Segs asPoints(const QList<SliceSegment2D> &segments)
{
    Segs out;
    for (const SliceSegment2D &s : segments)
        out.append({QPointF(s.a.x, s.a.y), QPointF(s.b.x, s.b.y)});
    return out;
}

// Makes data with a single grid, index 0. The values run row by row, x fastest, and must number nx
// * ny.
GraphPlotData grid(int nx, int ny, const QList<double> &z)
{
    GraphPlotData d = surface_test::gridAxes(nx, ny);
    d.z = {z};
    return d;
}

// The tolerance is absolute, which suits the small coordinates compared here; interpolated
// crossings need not be exact to the last bit.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-12 && std::abs(a.y() - b.y()) < 1e-12;
}

} // namespace

class test_surface_slice_math : public QObject
{
    Q_OBJECT

private slots:
    // Corners z00, z10, z11, z01 of the unit cell, counter-clockwise from the origin.
    void cell_segments_data()
    {
        // Edges are numbered from the bottom counter-clockwise: 0 bottom, 1 right, 2 top, 3 left.
        // In the saddle, the mean is 0.5. At that level the segments cut off the two low corners;
        // at 0.6 they cut off the high ones, so the high parts separate.
        QTest::addColumn<QList<double>>("corners");
        QTest::addColumn<double>("level");
        QTest::addColumn<Segs>("expected");
        QTest::newRow("saddle at its mean joins edges 0-1 and 2-3")
            << QList<double>{1, 0, 1, 0} << 0.5
            << Segs{{QPointF(0.5, 0), QPointF(1, 0.5)}, {QPointF(0.5, 1), QPointF(0, 0.5)}};
        QTest::newRow("saddle above its mean joins edges 0-3 and 1-2")
            << QList<double>{1, 0, 1, 0} << 0.6
            << Segs{{QPointF(0.4, 0), QPointF(0, 0.4)}, {QPointF(1, 0.6), QPointF(0.6, 1)}};
        // Edges 0 and 3 both meet the level at corner (0, 0). Counted twice, it would make three
        // crossings with the one on the top edge, and the segment would be lost.
        QTest::newRow("a level on a corner counts once")
            << QList<double>{1, 2, 2, 0} << 1.0 << Segs{{QPointF(0, 0), QPointF(0.5, 1)}};
        // Corner z00 counts once and edges 1 and 2 cross at their middles. Three points can't be
        // paired, so the cell is left out.
        QTest::newRow("three crossings give nothing") << QList<double>{1, 2, 0, 2} << 1.0 << Segs{};
        // The bottom edge has no single crossing point, but its ends are found from the right and
        // left edges. These give the segment along the edge.
        QTest::newRow("an edge on the level is no crossing itself")
            << QList<double>{1, 1, 2, 2} << 1.0 << Segs{{QPointF(1, 0), QPointF(0, 0)}};
        QTest::newRow("a flat cell at the level") << QList<double>{3, 3, 3, 3} << 3.0 << Segs{};
        QTest::newRow("all above") << QList<double>{3, 4, 5, 6} << 1.0 << Segs{};
    }
    void cell_segments()
    {
        QFETCH(QList<double>, corners);
        QFETCH(double, level);
        QFETCH(Segs, expected);
        // The last argument is a magnitude that goes with the level and is kept at 1 or more, so
        // levels near zero don't shrink it.
        const Segs got = asPoints(GraphSliceMath::cellSegments(0, 1, 0, 1, corners[0], corners[1],
                                                               corners[2], corners[3], level,
                                                               std::max(std::abs(level), 1.0)));
        // QCOMPARE leaves the test on a mismatch, so the loop can index both lists with the same
        // i.
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(near(got[i][0], expected[i][0]) && near(got[i][1], expected[i][1]),
                     qPrintable(QStringLiteral("segment %1").arg(i)));
    }

    void iso_lines_join_into_polylines()
    {
        // A peak in the middle of a 3 x 3 grid: one closed ring around it.
        const GraphPlotData peak = grid(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0});
        const QList<SliceSegment2D> segments = GraphSliceMath::isoSegments(peak, 0, 0.5);
        // Each of the four cells has the peak at one corner and gives one segment. Joined they
        // have four distinct points, and the first is repeated at the end to close the ring, which
        // makes five.
        QCOMPARE(segments.size(), 4);
        const QList<SlicePolyline> rings = GraphSliceMath::joinSegments(segments, 1e-9);
        QCOMPARE(rings.size(), 1);
        QCOMPARE(rings[0].size(), 5);
        QVERIFY(near(QPointF(rings[0].first().x, rings[0].first().y),
                     QPointF(rings[0].last().x, rings[0].last().y)));

        // Two ridges far apart stay two lines; a NaN cell is passed over.
        const GraphPlotData ridges = grid(5, 2, {1, 0, 0, 0, 1, 1, 0, std::nan(""), 0, 1});
        // The crossings lie at x = 0.5 and x = 3.5, in the first and last cells. The two cells
        // between them share the NaN node, so nothing links the lines.
        const QList<SlicePolyline> lines =
            GraphSliceMath::joinSegments(GraphSliceMath::isoSegments(ridges, 0, 0.5), 1e-9);
        QCOMPARE(lines.size(), 2);
        for (const SlicePolyline &l : lines)
            QCOMPARE(l.size(), 2);
        QVERIFY(GraphSliceMath::isoSegments(ridges, 1, 0.5).isEmpty()); // no such grid
    }

    // Direction 1 fixes x and walks over the rows, direction 2 fixes y and walks over the columns.
    // The polyline's x is the position along the walk and its y the interpolated value.
    void profiles_along_grid_lines()
    {
        // Columns x = 0, 1, 2; rows y = 0, 10, 20, 30; z = 10 x + row.
        QList<double> z;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 3; ++i)
                z.append(10.0 * i + j);
        GraphPlotData d = grid(3, 4, z);

        const QList<SlicePolyline> across = GraphSliceMath::profile(d, 0, 1, 0.25);
        QCOMPARE(across.size(), 1);
        QCOMPARE(across[0].size(), 4);
        QCOMPARE(across[0][2].x, 20.0);
        // At x = 0.25 the value is a quarter of the way from 0 to 10, which is 2.5, plus 2 for the
        // third row.
        QCOMPARE(across[0][2].y, 2.5 + 2);

        const QList<SlicePolyline> along = GraphSliceMath::profile(d, 0, 2, 15.0);
        QCOMPARE(along.size(), 1);
        QCOMPARE(along[0].size(), 3);
        QCOMPARE(along[0][1].x, 1.0);
        // y = 15 lies midway between rows 1 and 2, which adds 1.5 to the 10 of column 1.
        QCOMPARE(along[0][1].y, 10.0 + 1.5);

        // A row with a value that is not finite splits the profile.
        d.z[0][1 * 3 + 0] = INFINITY;
        const QList<SlicePolyline> split = GraphSliceMath::profile(d, 0, 1, 0.25);
        QCOMPARE(split.size(), 1); // the single point before the gap is dropped
        // Row 1 interpolates from the infinite value and drops out, leaving rows 2 and 3 as the
        // remaining piece.
        QCOMPARE(split[0].size(), 2);
        // Row 2 now fails as well. Rows 0 and 3 are left as single points, and a piece needs two.
        d.z[0][2 * 3 + 0] = std::nan("");
        QVERIFY(GraphSliceMath::profile(d, 0, 1, 0.25).isEmpty());

        QVERIFY(GraphSliceMath::profile(d, 0, 1, 5.0).isEmpty()); // outside every interval
        // Direction 0 is a height, which yields iso-lines and has no profile.
        QVERIFY(GraphSliceMath::profile(d, 0, 0, 0.5).isEmpty());
    }

    void ranges_and_the_slice_value()
    {
        GraphPlotFrame frame;
        // The NaN is skipped, so the values span 0 to 10.
        GraphPlotData d = grid(3, 2, {0, 4, 10, 1, 2, std::nan("")});
        SliceRanges r = GraphSliceMath::ranges(frame, d);
        QVERIFY(r.usable);
        QCOMPARE(r.xMax, 2.0);
        QCOMPARE(r.yMax, 10.0);
        QCOMPARE(r.vMin, 0.0);
        QCOMPARE(r.vMax, 10.0);
        // A slice beyond the range is pulled to its nearer end: 1e9 becomes 10 on the values and
        // -3 becomes 0 on x.
        QCOMPARE(GraphSliceMath::sliceValue(r, 0, 1e9), 10.0);
        QCOMPARE(GraphSliceMath::sliceValue(r, 1, -3.0), 0.0);

        frame.zAxis.autoRange = false;
        frame.zAxis.min = -5;
        frame.zAxis.max = 5;
        r = GraphSliceMath::ranges(frame, d);
        // A fixed axis range replaces the one found in the data, even though the grid reaches 10.
        QCOMPARE(r.vMax, 5.0);

        frame.xAxis.autoRange = false;
        // A range without width leaves no room to slice, so the whole result is marked unusable.
        frame.xAxis.min = frame.xAxis.max = 1;
        QVERIFY(!GraphSliceMath::ranges(frame, d).usable);
    }
};

TOVU_TEST_CORE_MAIN(test_surface_slice_math)
#include "test_surface_slice_math.moc"
