// Surface plots: grid usability, scattered-point gridding and grid refinement.

#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphGridInterpolator.h"
#include "tovu_test.h"

#include <cmath>
#include <random>

namespace {

// The name defaults to the one plane_and_every_sample_kept expects back in the gridded result;
// tests about naming pass their own.
GraphIrregularSurfaceData set(const QList<GraphXYZPoint> &points, const QString &name = QStringLiteral("Ca++"))
{
    return GraphIrregularSurfaceData{name, points};
}

// 60 random samples inside a box and its four corners, valued on a plane.
GraphIrregularSurfaceData planeSamples(double x0, double sx, double y0, double sy)
{
    // A fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(28);
    // Staying 2 % inside the box leaves the four corners as the only hull points, which the
    // triangle count in plane_and_every_sample_kept relies on.
    std::uniform_real_distribution<double> inside(0.02, 0.98);
    // Both slopes are divided by the span, so the corners are worth 1.5, 3.5, -1.5 and 0.5 in any
    // box and one absolute tolerance suits all rows.
    const auto plane = [&](double x, double y) { return 1.5 + 2.0 * (x - x0) / sx - 3.0 * (y - y0) / sy; };
    QList<GraphXYZPoint> pts;
    for (int i = 0; i < 60; ++i) {
        const double x = x0 + inside(random) * sx, y = y0 + inside(random) * sy;
        pts.append({x, y, plane(x, y)});
    }
    // The corners pin the bounding box to exactly x0..x0+sx by y0..y0+sy, which the checks on the
    // grid's end coordinates need.
    for (const auto &[u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
        const double x = x0 + u * sx, y = y0 + v * sy;
        pts.append({x, y, plane(x, y)});
    }
    return set(pts);
}

// Values are stored row by row with x running fastest: node (1, 2) of a grid 25 wide is element 2
// * 25 + 1 = 51. The indices are not range-checked here, so grid k has to exist.
double at(const GraphPlotData &d, int i, int j, int k = 0)
{
    return d.z[k][j * d.nx + i];
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row and reads it with QFETCH.
class test_surface_grid : public QObject
{
    Q_OBJECT

private slots:
    void usability_data()
    {
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("ny");
        QTest::addColumn<int>("xs");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("usable");
        // 3 x 2 nodes need 3 x coordinates and 6 values. The rows for wrong length, x count and
        // index each change one figure of this one.
        QTest::newRow("full grid") << 3 << 2 << 3 << 6 << 0 << true;
        QTest::newRow("default record") << 0 << 1 << 0 << 0 << 0 << false;
        QTest::newRow("grid of the wrong length") << 3 << 2 << 3 << 5 << 0 << false;
        QTest::newRow("x count differs") << 3 << 2 << 2 << 6 << 0 << false;
        QTest::newRow("negative index") << 3 << 2 << 3 << 6 << -1 << false;
        QTest::newRow("index past the grids") << 3 << 2 << 3 << 6 << 1 << false;
        // The lengths agree here, 3 x 1 nodes with 3 values, so the single row is the only reason
        // left to refuse the grid.
        QTest::newRow("one row") << 3 << 1 << 3 << 3 << 0 << false;
    }
    void usability()
    {
        QFETCH(int, nx);
        QFETCH(int, ny);
        QFETCH(int, xs);
        QFETCH(int, values);
        QFETCH(int, k);
        QFETCH(bool, usable);
        GraphPlotData d;
        d.nx = nx;
        d.ny = ny;
        // The coordinates are all equal, so the full grid has to pass on its counts alone. The y
        // list follows ny and cannot mismatch.
        d.x = QList<double>(xs, 1.0);
        d.y = QList<double>(ny, 1.0);
        // Zero values leave z without any grid, rather than with one empty grid, so index 0 is
        // already out of range.
        if (values > 0)
            d.z = {QList<double>(values, 0.0)};
        QCOMPARE(graphGridUsable(d, k), usable);
    }

    // Linear interpolation reproduces a plane; the triangulation keeps every sample whatever
    // the span (absolute tolerances once dropped samples of molalities near 1e-6).
    void plane_and_every_sample_kept_data()
    {
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("y0");
        QTest::addColumn<double>("sy");
        QTest::newRow("unit box") << 0.0 << 1.0 << 0.0 << 1.0;
        QTest::newRow("span 1e-3") << 2e-3 << 1e-3 << 5e-3 << 1e-3;
        QTest::newRow("span 1e-6") << 1e-6 << 1e-6 << 3e-6 << 1e-6;
        // The two spans differ by a factor of 3000, so a tolerance fitted to one axis would be
        // wrong for the other.
        QTest::newRow("pH by molality") << 6.0 << 3.0 << 1e-6 << 1e-3;
        QTest::newRow("wide offset") << 1e4 << 10.0 << -50.0 << 0.5;
    }
    void plane_and_every_sample_kept()
    {
        QFETCH(double, x0);
        QFETCH(double, sx);
        QFETCH(double, y0);
        QFETCH(double, sy);
        const GraphIrregularSurfaceData samples = planeSamples(x0, sx, y0, sy);

        // For the 60 inner samples and 4 corners the formula below gives 128 - 2 - 4 = 122
        // triangles; a dropped sample would lower the count.
        const QList<GraphGridGenerator::Triangle> tris = GraphGridGenerator::triangulate(samples.points);
        // A Delaunay triangulation of n points with h on the hull has 2n - 2 - h triangles.
        QCOMPARE(tris.size(), 2 * 64 - 2 - 4);
        // The triangle corners a, b and c are indices into samples.points, so any entry still
        // false afterwards is a sample that no triangle uses.
        QList<bool> used(64, false);
        for (const auto &t : tris)
            used[t.a] = used[t.b] = used[t.c] = true;
        QVERIFY(!used.contains(false));

        const int n = 25;
        const GraphPlotData g = GraphGridGenerator::delaunayLinear(samples, n, n);
        QCOMPARE(g.nx, n);
        QCOMPARE(g.ny, n);
        QCOMPARE(g.z.size(), 1);
        QCOMPARE(g.names, QList<QString>{QStringLiteral("Ca++")});
        QCOMPARE(g.x.first(), x0);
        // The last coordinate may carry rounding, so the bound grows with its size but never falls
        // below 1e-12. For the 1e-6 span that is still only a millionth of the box.
        QVERIFY(std::abs(g.x.last() - (x0 + sx)) <= 1e-12 * std::max(1.0, std::abs(x0 + sx)));
        QCOMPARE(g.y.first(), y0);
        // This is 2.5 cell diagonals in box fractions, about 0.147 for 25 nodes. Nodes closer than
        // that to an edge are not compared, which leaves indices 4 to 20 on each axis.
        const double band = 2.5 * std::hypot(1.0 / (n - 1), 1.0 / (n - 1));
        int checked = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double u = double(i) / (n - 1), v = double(j) / (n - 1);
                if (std::min({u, 1 - u, v, 1 - v}) < band)
                    continue;
                // The plane is evaluated at the grid's own coordinates, so rounding in the node
                // positions does not count as an interpolation error.
                const double expected = 1.5 + 2.0 * (g.x[i] - x0) / sx - 3.0 * (g.y[j] - y0) / sy;
                QVERIFY2(std::abs(at(g, i, j) - expected) < 1e-9,
                         qPrintable(QStringLiteral("node %1,%2").arg(i).arg(j)));
                ++checked;
            }
        // Guards against a loop that skips everything and passes; 17 x 17 = 289 nodes are expected
        // to be compared.
        QVERIFY(checked > 100);
    }

    void automatic_sizes_data()
    {
        QTest::addColumn<int>("count");
        // The aspect is the width of the box in x for a height of 1 in y.
        QTest::addColumn<double>("aspect");
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("ny");
        QTest::newRow("100 over a square") << 100 << 1.0 << 20 << 20;
        QTest::newRow("4 corners of a square") << 4 << 1.0 << 20 << 20;
        QTest::newRow("20000 over a square") << 20000 << 1.0 << 200 << 200;
        QTest::newRow("100, 100 to 1 wide") << 100 << 100.0 << 200 << 10;
        QTest::newRow("2 samples") << 2 << 1.0 << 2 << 2;
    }
    void automatic_sizes()
    {
        QFETCH(int, count);
        QFETCH(double, aspect);
        QFETCH(int, nx);
        QFETCH(int, ny);
        QList<GraphXYZPoint> pts;
        if (count == 4) {
            pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        } else {
            std::mt19937 random(7);
            std::uniform_real_distribution<double> u(0.0, 1.0);
            for (int i = 0; i < count; ++i)
                pts.append({u(random) * aspect, u(random), 1.0});
            // Two opposite corners replace the first samples so that the box is exactly aspect by
            // 1; random samples alone would fall slightly short. The two-sample row stays random.
            if (count > 2) {
                pts[0] = {0, 0, 1};
                pts[1] = {aspect, 1, 1};
            }
        }
        int gx = 0, gy = 0;
        GraphGridGenerator::autoGridSize(set(pts), gx, gy);
        QCOMPARE(gx, nx);
        QCOMPARE(gy, ny);
    }

    void nodes_on_samples_take_their_values()
    {
        // The nine samples sit exactly on the nodes of a 3 x 3 grid. The i * i term is not linear,
        // so each node has to return its own sample: i = 2, j = 1 gives 4 + 7 = 11.
        QList<GraphXYZPoint> pts;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                pts.append({double(i), 10.0 * j, double(i * i + 7 * j)});
        const GraphPlotData g = GraphGridGenerator::delaunayLinear(set(pts), 3, 3);
        QCOMPARE(g.y, (QList<double>{0, 10, 20}));
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                QVERIFY(std::abs(at(g, i, j) - (i * i + 7 * j)) < 1e-12);

        // Three samples and a 2 x 2 grid: the corners of their box; the far corner lies outside
        // the triangle and takes the inverse-distance value of the three.
        const GraphPlotData t = GraphGridGenerator::delaunayLinear(set({{0, 0, 0}, {2, 0, 2}, {0, 4, 4}}), 2, 2);
        QCOMPARE(t.x, (QList<double>{0, 2}));
        QCOMPARE(t.y, (QList<double>{0, 4}));
        // These three nodes coincide with the samples. The fourth, checked below, comes to (0 + 2
        // + 4) / 2.5 = 2.4.
        QCOMPARE(at(t, 0, 0), 0.0);
        QCOMPARE(at(t, 1, 0), 2.0);
        QCOMPARE(at(t, 0, 1), 4.0);
        // In the box scaled to 0..1 the corner lies 2, 1 and 1 (squared) from the samples.
        QVERIFY(std::abs(at(t, 1, 1) - (0 / 2.0 + 2 / 1.0 + 4 / 1.0) / (1 / 2.0 + 1 + 1)) < 1e-12);
    }

    void sets_that_cannot_be_gridded_data()
    {
        QTest::addColumn<QList<GraphXYZPoint>>("points");
        const double nan = std::nan("");
        const double inf = INFINITY;
        QTest::newRow("two samples") << QList<GraphXYZPoint>{{0, 0, 1}, {1, 1, 2}};
        // The last three samples have a bad x, y and z in turn, so each coordinate has to be
        // tested for being finite.
        QTest::newRow("non-finite samples leave two")
            << QList<GraphXYZPoint>{{0, 0, 1}, {1, 1, 2}, {nan, 0, 1}, {0, inf, 1}, {1, 0, nan}};
        QTest::newRow("one y") << QList<GraphXYZPoint>{{0, 5, 1}, {1, 5, 2}, {2, 5, 3}};
        QTest::newRow("one x") << QList<GraphXYZPoint>{{3, 0, 1}, {3, 1, 2}, {3, 2, 3}};
        // The third sample repeats the first exactly and the fourth differs from the second by
        // 1e-14 in x, which has to count as the same place.
        QTest::newRow("repeats leave two")
            << QList<GraphXYZPoint>{{0, 0, 1}, {1, 1, 2}, {0, 0, 3}, {1 + 1e-14, 1, 4}};
    }
    void sets_that_cannot_be_gridded()
    {
        QFETCH(QList<GraphXYZPoint>, points);
        // The size is given explicitly, so the refusal comes from the samples and not from
        // choosing a size.
        const GraphPlotData g = GraphGridGenerator::delaunayLinear(set(points), 10, 10);
        // The empty result has the 0 by 1 shape of the "default record" row in usability_data,
        // which graphGridUsable refuses.
        QCOMPARE(g.nx, 0);
        QCOMPARE(g.ny, 1);
        QVERIFY(g.x.isEmpty() && g.y.isEmpty() && g.z.isEmpty() && g.names.isEmpty());
    }

    void first_of_repeated_samples_wins()
    {
        const GraphPlotData g = GraphGridGenerator::delaunayLinear(
            set({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {0, 0, 99}, {1e-13, 0, 98}}), 2, 2);
        // The origin occurs three times, with 1, an exact repeat worth 99 and a near repeat worth
        // 98; neither an average nor the last value would give 1.
        QCOMPARE(at(g, 0, 0), 1.0);
        QCOMPARE(at(g, 1, 1), 4.0);
    }

    void names_and_size_limits()
    {
        const QList<GraphXYZPoint> pts{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
        // Only an empty name is replaced by the default; a name made of blanks is kept as it is.
        QCOMPARE(GraphGridGenerator::delaunayLinear(set(pts, QString()), 4, 4).names.first(),
                 QStringLiteral("Generated surface"));
        QCOMPARE(GraphGridGenerator::delaunayLinear(set(pts, QStringLiteral("  ")), 4, 4).names.first(),
                 QStringLiteral("  "));
        // A size typed into a field cannot exhaust memory.
        const GraphPlotData big = GraphGridGenerator::delaunayLinear(set(pts), 100000, 3);
        // Only the oversized side is cut; the 3 rows asked for remain, as the value count below
        // shows.
        QCOMPARE(big.nx, GraphGridGenerator::maxGridSize);
        QCOMPARE(big.z.first().size(), GraphGridGenerator::maxGridSize * 3);
        // Below 2 in either size chooses both.
        const GraphPlotData chosen = GraphGridGenerator::delaunayLinear(set(pts), 0, 50);
        // The valid 50 is dropped together with the 0, so the result is 20 x 20 and not 20 x 50.
        QCOMPARE(chosen.nx, 20);
        QCOMPARE(chosen.ny, 20);
    }

    // Every set of a plot is gridded over the union of the sets' boxes, so all share x and y.
    void sets_share_one_grid()
    {
        const GraphIrregularSurfaceData a = set({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}, QStringLiteral("A"));
        const GraphIrregularSurfaceData b = set({{2, 2, 5}, {3, 2, 5}, {2, 3, 5}, {3, 3, 5}}, QStringLiteral("B"));
        // All three samples share y = 1, so this set cannot be gridded. It goes first to show that
        // it neither shifts the other sets' indices nor decides the automatic size.
        const GraphIrregularSurfaceData flat = set({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, QString());

        // The joint box is 0..3 on both axes, so 7 columns lie 0.5 apart and 4 rows lie 1 apart.
        const GraphPlotData d = GraphGridGenerator::gridSets({flat, a, b}, 7, 4);
        QCOMPARE(d.nx, 7);
        QCOMPARE(d.ny, 4);
        QCOMPARE(d.x.first(), 0.0);
        QCOMPARE(d.x.last(), 3.0);
        QCOMPARE(d.y.first(), 0.0);
        QCOMPARE(d.y.last(), 3.0);
        QCOMPARE(d.z.size(), 3);
        QVERIFY(!graphGridUsable(d, 0)); // the flat set: kept in place, skipped by readers
        QVERIFY(graphGridUsable(d, 1) && graphGridUsable(d, 2));
        QCOMPARE(d.names, (QList<QString>{QStringLiteral("Generated surface"), QStringLiteral("A"), QStringLiteral("B")}));
        // B's own samples come through where the shared grid meets them.
        QCOMPARE(at(d, 6, 3, 2), 5.0);
        QCOMPARE(at(d, 0, 0, 1), 1.0);
        QCOMPARE(d.overlays.size(), 3);
        // Each set's raw samples come back as an overlay that points at its grid by input
        // position, including the flat set whose grid is unusable.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(d.overlays[k].surfaceIndex, k);
        QCOMPARE(d.overlays[2].points.size(), 4);

        // Automatic sizes come from the first set that can be gridded and hold for all.
        const GraphPlotData automatic = GraphGridGenerator::gridSets({flat, a, b}, 0, 0);
        QCOMPARE(automatic.nx, 20);
        QCOMPARE(automatic.z[2].size(), 400);

        // With no set that can be gridded there are no grids or coordinates, yet the samples are
        // still returned as an overlay.
        const GraphPlotData none = GraphGridGenerator::gridSets({flat}, 5, 5);
        QVERIFY(none.z.isEmpty() && none.x.isEmpty());
        QCOMPARE(none.overlays.size(), 1);
    }

    void refinement_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("refined");
        // Each of the n - 1 intervals is split into factor parts, so a side has (n - 1) * factor +
        // 1 nodes: 1 * 2 + 1 = 3, 19 * 8 + 1 = 153 and 4 * 4 + 1 = 17.
        QTest::newRow("2 x 2 by 2") << 2 << 2 << 3;
        QTest::newRow("20 x 20 by 8") << 20 << 8 << 153;
        QTest::newRow("5 x 5 by 4") << 5 << 4 << 17;
    }
    void refinement()
    {
        QFETCH(int, n);
        QFETCH(int, factor);
        QFETCH(int, refined);
        GraphPlotData d;
        d.nx = d.ny = n;
        for (int i = 0; i < n; ++i) {
            d.x.append(i * 0.5);
            d.y.append(10.0 + i);
        }
        QList<double> z;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                z.append(std::sin(i) + j * j);
        // Three values fit none of the n x n sizes in the table, so the second grid is malformed
        // in every row.
        d.z = {z, QList<double>{1, 2, 3}};
        d.names = {QStringLiteral("a"), QStringLiteral("b")};
        // Overlays, points and source sets are filled so that finding them empty in the refined
        // result proves they were left out.
        d.overlays = {GraphPointSeriesData{QStringLiteral("o"), {{1, 2, 3}}, 0}};
        d.points = {{1, 1, 1}};
        d.sourceSets = {set({{0, 0, 0}})};

        const GraphPlotData r = GraphGridInterpolator::bilinear(d, factor);
        const int m = refined;
        QCOMPARE(r.nx, m);
        QCOMPARE(r.ny, m);
        QCOMPARE(r.x.size(), m);
        QCOMPARE(r.x.last(), d.x.last());
        QCOMPARE(r.names, d.names);
        QVERIFY(r.overlays.isEmpty() && r.points.isEmpty() && r.sourceSets.isEmpty());
        QCOMPARE(r.z[1], d.z[1]); // the malformed grid comes through as it was
        // Original node (i, j) moves to (i * factor, j * factor) and has to keep its value
        // exactly. For 5 x 5 by 4, node (2, 1) goes from index 7 to 4 * 17 + 8 = 76.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                QCOMPARE(r.z[0][(j * factor) * m + i * factor], z[j * n + i]);
        // Between two nodes of a row the value is their mean.
        QCOMPARE(r.z[0][factor / 2], (z[0] + z[1]) / 2);
        // The factors in the table are even, so factor / 2 above is a true midpoint. In the 3 x 3
        // result index 4 is the centre, where all four corners weigh a quarter.
        if (n == 2)
            QCOMPARE(r.z[0][4], (z[0] + z[1] + z[2] + z[3]) / 4);
    }

    void nothing_to_refine_data()
    {
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("factor");
        // A factor below 2 adds no nodes, and a single column has no interval in x to split, so
        // the data has to come back unchanged.
        QTest::newRow("factor 1") << 3 << 1;
        QTest::newRow("factor 0") << 3 << 0;
        QTest::newRow("negative factor") << 3 << -4;
        QTest::newRow("one column") << 1 << 4;
    }
    void nothing_to_refine()
    {
        QFETCH(int, nx);
        QFETCH(int, factor);
        GraphPlotData d;
        d.nx = nx;
        d.ny = 2;
        d.x = QList<double>(nx, 0.0);
        d.y = {0, 1};
        d.z = {QList<double>(nx * 2, 3.0)};
        // The overlay has to survive here, whereas a real refinement drops it; this tells an
        // untouched copy from a rebuilt grid.
        d.overlays = {GraphPointSeriesData{}};
        const GraphPlotData r = GraphGridInterpolator::bilinear(d, factor);
        QCOMPARE(r.nx, nx);
        QCOMPARE(r.z, d.z);
        QCOMPARE(r.overlays.size(), 1);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below, after
// the class; without it the meta-object code would be missing at link time.
TOVU_TEST_CORE_MAIN(test_surface_grid)
#include "test_surface_grid.moc"
