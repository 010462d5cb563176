// The mesh and texture a translucent surface is drawn with: the OBJ text read back line by
// line, and the texture's rows against the colours asked for.

#include "surface3d/SurfaceMesh.h"
#include "tovu_test.h"

#include <cmath>
#include <limits>

namespace {

// The lines of an OBJ text, split by their tag.
struct ObjLines {
    QList<QVector3D> v, vn;
    QList<float> vt;               // the second texture coordinate
    QList<QList<QList<int>>> f;    // per face, per corner: vertex, texture and normal index
};

ObjLines parse(const QByteArray &text)
{
    ObjLines o;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w[0] == "v" || w[0] == "vn")
            (w[0] == "v" ? o.v : o.vn).append(QVector3D(w[1].toFloat(), w[2].toFloat(), w[3].toFloat()));
        else if (w[0] == "vt")
            o.vt.append(w[2].toFloat());
        else if (w[0] == "f") {
            QList<QList<int>> corners;
            for (int k = 1; k <= 3; ++k) {
                QList<int> idx;
                for (const QByteArray &n : w[k].split('/'))
                    idx.append(n.toInt());
                corners.append(idx);
            }
            o.f.append(corners);
        }
    }
    return o;
}

// A 3 x 3 grid over x 0..2 (across) and depth 10..30, height h(x, depth).
template <typename H>
SceneRows grid(H h)
{
    SceneRows rows;
    for (int j = 0; j < 3; ++j) {
        QList<QVector3D> row;
        for (int i = 0; i < 3; ++i)
            row.append(QVector3D(float(i), float(h(i, j)), float(10 + 10 * j)));
        rows.append(row);
    }
    return rows;
}

bool close(const QVector3D &a, const QVector3D &b)
{
    return (a - b).length() < 1e-4f;
}

} // namespace

class test_surface_mesh : public QObject
{
    Q_OBJECT

private slots:
    // Two triangles per cell over the nodes, on -1..1 of the box; every corner's texture and
    // normal are its node's.
    void mesh_of_a_grid()
    {
        const SceneRows rows = grid([](int i, int) { return 4.0 + i; }); // a ramp up across
        const SurfaceMeshBox box = SurfaceMesh::box(rows);
        QVERIFY(box.valid);
        QVERIFY(close(box.lo, QVector3D(0, 4, 10)));
        QVERIFY(close(box.hi, QVector3D(2, 6, 30)));
        const ObjLines o = parse(SurfaceMesh::obj(rows, box, false, {false, false, false}));
        QCOMPARE(o.v.size(), 9);
        QCOMPARE(o.vt.size(), 9);
        QCOMPARE(o.vn.size(), 9);
        QCOMPARE(o.f.size(), 8);
        QVERIFY(close(o.v.first(), QVector3D(-1, -1, -1)));
        QVERIFY(close(o.v[4], QVector3D(0, 0, 0)));
        QVERIFY(close(o.v.last(), QVector3D(1, 1, 1)));
        for (const QList<QList<int>> &face : o.f)
            for (const QList<int> &corner : face) {
                QCOMPARE(corner[1], corner[0]);
                QCOMPARE(corner[2], corner[0]);
            }
        // Texture rows at texel centres: the lowest node on the first of 256, the highest on the last.
        const float n = SurfaceMesh::textureLevels;
        QCOMPARE(o.vt[0], 0.5f / n);
        QCOMPARE(o.vt[2], (n - 0.5f) / n);
        // The ramp rises as fast as it runs across (both span 2 in the box): the normal leans back
        // by 45 degrees, upwards.
        const float r = std::sqrt(0.5f);
        for (const QVector3D &normal : o.vn)
            QVERIFY2(close(normal, QVector3D(-r, r, 0)), qPrintable(QString::number(normal.x())));
    }

    // Mirrored axes turn the positions over; flat shading gives each triangle its own normal,
    // still facing up; a cell with a hole is left out.
    void mirrored_flat_and_holes()
    {
        SceneRows rows = grid([](int, int j) { return 1.0 + j; });
        const SurfaceMeshBox box = SurfaceMesh::box(rows);
        ObjLines o = parse(SurfaceMesh::obj(rows, box, false, {true, false, true}));
        QVERIFY(close(o.v.first(), QVector3D(1, -1, 1)));
        QVERIFY(close(o.v.last(), QVector3D(-1, 1, -1)));
        for (const QVector3D &normal : o.vn)
            QVERIFY(normal.y() > 0);

        o = parse(SurfaceMesh::obj(rows, box, true, {false, false, false}));
        QCOMPARE(o.f.size(), 8);
        QCOMPARE(o.vn.size(), 8);
        for (int k = 0; k < o.f.size(); ++k)
            for (const QList<int> &corner : o.f[k])
                QCOMPARE(corner[2], k + 1);
        for (const QVector3D &normal : o.vn)
            QVERIFY(normal.y() > 0);

        const float nan = std::numeric_limits<float>::quiet_NaN();
        rows[2][2].setY(nan);
        QCOMPARE(SurfaceMesh::box(rows).hi.y(), 3.0f);
        o = parse(SurfaceMesh::obj(rows, SurfaceMesh::box(rows), false, {false, false, false}));
        QCOMPARE(o.v.size(), 9);
        QCOMPARE(o.f.size(), 6);
        for (const QList<QList<int>> &face : o.f)
            for (const QList<int> &corner : face)
                QVERIFY(corner[0] != 9);
        // Every cell holds the middle node: nothing to draw.
        rows[1][1].setX(nan);
        QVERIFY(SurfaceMesh::obj(rows, SurfaceMesh::box(rows), false, {false, false, false}).isEmpty());
        QVERIFY(SurfaceMesh::obj({}, SurfaceMeshBox(), false, {false, false, false}).isEmpty());
    }

    // A fine grid is drawn through evenly chosen rows and columns, its edges among them.
    void fine_grids_are_thinned()
    {
        SceneRows rows;
        for (int j = 0; j < 1000; ++j) {
            QList<QVector3D> row;
            for (int i = 0; i < 7; ++i)
                row.append(QVector3D(float(i), 0, float(j)));
            rows.append(row);
        }
        SceneRows t = SurfaceMesh::thinned(rows, 200);
        QCOMPARE(t.size(), 200);
        QCOMPARE(t.first().size(), 7);
        QCOMPARE(t.first().first().z(), 0.0f);
        QCOMPARE(t.last().first().z(), 999.0f);
        for (qsizetype k = 1; k < t.size(); ++k) {
            const float step = t[k].first().z() - t[k - 1].first().z();
            QVERIFY(step == 5.0f || step == 6.0f);
        }
        const float middle = t[100][0].z(); // the middle one of 200, rounded up
        t = SurfaceMesh::thinned(t, 3);
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0].size(), 3);
        QCOMPARE(t[1][1], QVector3D(3, 0, middle));
        QCOMPARE(t[2][2], QVector3D(6, 0, 999));
        QCOMPARE(SurfaceMesh::thinned(t, 200), t);
    }

    // A flat surface keeps a size: the flat axis gets a sliver of its axis span.
    void flat_box_keeps_a_size()
    {
        const SceneRows rows = grid([](int, int) { return 3.0; });
        const SurfaceMeshBox box = SurfaceMesh::box(rows);
        const QVector3D e = SurfaceMesh::extent(box, QVector3D(10, 8, 40));
        QVERIFY(close(e, QVector3D(2, 8e-4f, 20)));
        QVERIFY(close(SurfaceMesh::centre(box), QVector3D(1, 3, 20)));
        const ObjLines o = parse(SurfaceMesh::obj(rows, box, false, {false, false, false}));
        for (const QVector3D &v : o.v)
            QCOMPARE(v.y(), 0.0f);
    }

    // One colour fills the texture at its alpha. A gradient lies over the height axis: the
    // bottom texel row holds the colour at the box's lowest height, the top one at its highest,
    // and a reversed axis runs the gradient downwards.
    void textures()
    {
        SurfaceMeshBox box;
        box.lo = QVector3D(0, 2, 0);
        box.hi = QVector3D(1, 6, 1);
        box.valid = true;
        SceneSeriesLook look;
        look.color = QColor(10, 20, 30, 77);
        QImage t = SurfaceMesh::texture(look, box, 0, 10, false);
        QCOMPARE(t.height(), SurfaceMesh::textureLevels);
        QCOMPARE(t.pixelColor(0, 0), look.color);
        QCOMPARE(t.pixelColor(1, 255), look.color);

        look.gradient = true;
        look.stops = {{1.0, QColor(255, 255, 255, 128)}, {0.0, QColor(0, 0, 0, 128)}}; // any order
        t = SurfaceMesh::texture(look, box, 0, 10, false);
        auto grey = [](const QImage &img, int row) { return img.pixelColor(0, row).red(); };
        QCOMPARE(grey(t, 255), 51);  // height 2 of 0..10
        QCOMPARE(grey(t, 0), 153);   // height 6
        QCOMPARE(t.pixelColor(0, 0).alpha(), 128);
        t = SurfaceMesh::texture(look, box, 0, 10, true);
        QCOMPARE(grey(t, 255), 204);
        QCOMPARE(grey(t, 0), 102);
        // Heights beyond the axis take the end colours.
        t = SurfaceMesh::texture(look, box, 3, 5, false);
        QCOMPARE(grey(t, 255), 0);
        QCOMPARE(grey(t, 0), 255);
    }

    void translucent_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("stopAlpha"); // -1: one colour
        QTest::addColumn<int>("drawMode");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("opaque") << QColor(1, 2, 3) << -1 << 0 << true << false;
        QTest::newRow("alpha") << QColor(1, 2, 3, 254) << -1 << 0 << true << true;
        QTest::newRow("alpha, surface and mesh") << QColor(1, 2, 3, 100) << -1 << 2 << true << true;
        QTest::newRow("alpha, mesh only") << QColor(1, 2, 3, 100) << -1 << 1 << true << false;
        QTest::newRow("alpha, hidden") << QColor(1, 2, 3, 100) << -1 << 0 << false << false;
        QTest::newRow("gradient with alpha") << QColor(1, 2, 3) << 100 << 0 << true << true;
        QTest::newRow("opaque gradient") << QColor(1, 2, 3, 100) << 255 << 0 << true << false;
    }
    void translucent()
    {
        QFETCH(QColor, color);
        QFETCH(int, stopAlpha);
        QFETCH(int, drawMode);
        QFETCH(bool, visible);
        SceneSeriesLook look;
        look.color = color;
        look.drawMode = drawMode;
        look.visible = visible;
        if (stopAlpha >= 0) {
            look.gradient = true;
            look.stops = {{0.0, QColor(0, 0, 0, 255)}, {1.0, QColor(9, 9, 9, stopAlpha)}};
        }
        QTEST(SurfaceMesh::translucent(look), "translucent");
    }
};

TOVU_TEST_MAIN(test_surface_mesh)
#include "test_surface_mesh.moc"
