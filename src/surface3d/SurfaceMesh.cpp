/*
 * Turns a grid of 3D points into OBJ mesh text and a matching colour texture, as functions that
 * keep no state between calls. box() measures the finite points; obj() scales them about the box's
 * centre and gives each node a texture coordinate from its height; texture() paints one image row
 * per height level of the box. Both therefore need the same box, or the colours shift against the
 * heights. Points with a coordinate that is not finite are holes: they keep their place in the
 * numbering but get no faces.
 */
#include "SurfaceMesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool finite(const QVector3D &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

// Six significant digits: a millionth of the box, far below a pixel.
void appendNumber(QByteArray &out, float v)
{
    char buffer[32];
    // to_chars ignores the locale, so the decimal separator is a point, as OBJ requires. Six
    // digits with sign and exponent fit the buffer easily.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
    out.append(buffer, end - buffer);
}

void appendIndex(QByteArray &out, qsizetype v)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out.append(buffer, end - buffer);
}

void appendTriple(QByteArray &out, const char *tag, const QVector3D &v)
{
    out.append(tag);
    appendNumber(out, v.x());
    out.append(' ');
    appendNumber(out, v.y());
    out.append(' ');
    appendNumber(out, v.z());
    out.append('\n');
}

// Upward, or straight up when the edges give no direction.
QVector3D facingUp(QVector3D n)
{
    // Normalising a zero or non-finite vector would give no usable direction.
    if (!std::isfinite(n.lengthSquared()) || n.lengthSquared() <= 0.0f)
        return QVector3D(0, 1, 0);
    n.normalize();
    // For x growing along a row and z from row to row, the cross product x × z is (0, -1, 0), so
    // an ordinary grid needs this flip.
    return n.y() < 0 ? -n : n;
}

// Texture coordinate of a height: the centre of its texel among the levels, bottom row first
// (the library turns images upside down).
float textureV(float height, const SurfaceMeshBox &box)
{
    // The ends map to 0.5 / n and (n - 0.5) / n rather than 0 and 1, so sampling never reaches the
    // image's edge. A surface without height takes the bottom texel.
    const float span = box.hi.y() - box.lo.y();
    const float f = span > 0 ? std::clamp((height - box.lo.y()) / span, 0.0f, 1.0f) : 0.0f;
    constexpr int n = SurfaceMesh::textureLevels;
    return (0.5f + f * float(n - 1)) / float(n);
}

// The colour at t of stops sorted by position.
QColor gradientAt(const QGradientStops &stops, double t)
{
    // Needs at least one stop. Positions outside the stops take the nearest end colour.
    if (t <= stops.first().first)
        return stops.first().second;
    for (qsizetype k = 1; k < stops.size(); ++k) {
        if (t > stops[k].first)
            continue;
        const double width = stops[k].first - stops[k - 1].first;
        // The share of the upper stop: t = 0.25 between stops at 0 and 1 takes a quarter of the
        // second colour.
        const double w = width > 0 ? (t - stops[k - 1].first) / width : 1.0;
        const QColor a = stops[k - 1].second, b = stops[k].second;
        auto mix = [w](float x, float y) { return x + float(w) * (y - x); };
        return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                                mix(a.alphaF(), b.alphaF()));
    }
    return stops.last().second;
}

} // namespace

SceneRows SurfaceMesh::thinned(const SceneRows &rows, int most)
{
    // At least 2, since pick divides by most - 1 and both ends are kept. For n = 11 and most = 4
    // the picks are 0, 3, 7 and 10.
    most = std::max(most, 2);
    // Index k of `chosen` out of n: evenly spread from 0 to n - 1.
    auto pick = [most](qsizetype n, int k) { return qsizetype(std::llround(double(k) * double(n - 1) / (most - 1))); };
    const bool fits = rows.size() <= most &&
                      std::all_of(rows.cbegin(), rows.cend(), [most](const QList<QVector3D> &r) { return r.size() <= most; });
    if (fits)
        return rows;
    SceneRows out;
    const int rowCount = int(std::min<qsizetype>(rows.size(), most));
    out.reserve(rowCount);
    for (int k = 0; k < rowCount; ++k) {
        const QList<QVector3D> &row = rows[rows.size() <= most ? k : pick(rows.size(), k)];
        if (row.size() <= most) {
            out.append(row);
            continue;
        }
        // Picks depend only on the row's length, so rows of equal length lose the same columns and
        // the grid stays aligned.
        QList<QVector3D> kept;
        kept.reserve(most);
        for (int i = 0; i < most; ++i)
            kept.append(row[pick(row.size(), i)]);
        out.append(kept);
    }
    return out;
}

// The result stays not valid when no point is finite; obj() then returns nothing.
SurfaceMeshBox SurfaceMesh::box(const SceneRows &rows)
{
    SurfaceMeshBox b;
    for (const QList<QVector3D> &row : rows)
        for (const QVector3D &p : row) {
            if (!finite(p))
                continue;
            if (!b.valid) {
                b.lo = b.hi = p;
                b.valid = true;
                continue;
            }
            b.lo = QVector3D(std::min(b.lo.x(), p.x()), std::min(b.lo.y(), p.y()), std::min(b.lo.z(), p.z()));
            b.hi = QVector3D(std::max(b.hi.x(), p.x()), std::max(b.hi.y(), p.y()), std::max(b.hi.z(), p.z()));
        }
    return b;
}

QVector3D SurfaceMesh::centre(const SurfaceMeshBox &box)
{
    return (box.lo + box.hi) / 2;
}

// Keeps each size above zero for flat surfaces: heights 3..3 with a span of 10 give 0.001.
QVector3D SurfaceMesh::extent(const SurfaceMeshBox &box, const QVector3D &spans)
{
    QVector3D e;
    for (int a = 0; a < 3; ++a)
        e[a] = std::max(box.hi[a] - box.lo[a], 1e-4f * std::max(spans[a], 1e-6f));
    return e;
}

QByteArray SurfaceMesh::obj(const SceneRows &rows, const SurfaceMeshBox &box, bool flat,
                            const std::array<bool, 3> &mirrored)
{
    QByteArray out;
    if (!box.valid)
        return out;
    const QVector3D c = centre(box);
    QVector3D half = (box.hi - box.lo) / 2;
    QVector3D scale;
    // Maps the box to -1..1 on each axis: for 2..10 the centre is 6 and the half 4, so 10 becomes
    // 1, or -1 when mirrored. An axis without extent gets scale 0 instead of a division by zero.
    for (int a = 0; a < 3; ++a)
        scale[a] = (half[a] > 0 ? 1.0f / half[a] : 0.0f) * (mirrored[size_t(a)] ? -1.0f : 1.0f);
    auto meshPoint = [&](const QVector3D &p) { return (p - c) * scale; };

    // 1-based index of each row's first node.
    QList<qsizetype> first;
    // Rows may differ in length, so a node's number cannot come from a multiplication. Rows of 3
    // and 4 nodes start at 1 and 4.
    first.reserve(rows.size());
    qsizetype nodes = 0;
    for (const QList<QVector3D> &row : rows) {
        first.append(nodes + 1);
        nodes += row.size();
    }
    out.reserve(nodes * 100);

    // Holes are written as the origin so that the numbers of later nodes still fit.
    for (const QList<QVector3D> &row : rows)
        for (const QVector3D &p : row)
            appendTriple(out, "v ", finite(p) ? meshPoint(p) : QVector3D());
    // Uses the height before scaling, so mirroring does not change the colours.
    for (const QList<QVector3D> &row : rows)
        for (const QVector3D &p : row) {
            out.append("vt 0.5 ");
            appendNumber(out, textureV(finite(p) ? p.y() : box.lo.y(), box));
            out.append('\n');
        }

    // Node (j, i) in mesh coordinates, when it exists and is finite.
    auto at = [&](qsizetype j, qsizetype i, QVector3D &p) {
        if (j < 0 || j >= rows.size() || i < 0 || i >= rows[j].size() || !finite(rows[j][i]))
            return false;
        p = meshPoint(rows[j][i]);
        return true;
    };
    if (!flat) {
        // Central differences along both grid directions, one-sided at edges and holes.
        for (qsizetype j = 0; j < rows.size(); ++j)
            for (qsizetype i = 0; i < rows[j].size(); ++i) {
                QVector3D p, a, b;
                QVector3D along, across;
                if (at(j, i, p)) {
                    along = (at(j, i + 1, a) ? a : p) - (at(j, i - 1, b) ? b : p);
                    across = (at(j + 1, i, a) ? a : p) - (at(j - 1, i, b) ? b : p);
                }
                // Holes get a normal too, straight up, because smooth faces use the node's number
                // for its normal as well.
                appendTriple(out, "vn ", facingUp(QVector3D::crossProduct(along, across)));
            }
    }

    qsizetype faces = 0;
    // Corners are written as position/texture/normal. With rows of 3, the first smooth face is "f
    // 1/1/1 2/2/2 4/4/4"; flat, it is "f 1/1/1 2/2/1 4/4/1", one normal for the whole face. This
    // holds only if each flat face adds exactly one normal, in face order.
    auto face = [&](qsizetype v0, qsizetype v1, qsizetype v2) {
        out.append('f');
        for (const qsizetype v : {v0, v1, v2}) {
            out.append(' ');
            appendIndex(out, v);
            out.append('/');
            appendIndex(out, v);
            out.append('/');
            appendIndex(out, flat ? faces + 1 : v);
        }
        out.append('\n');
        ++faces;
    };
    QByteArray flatNormals;
    for (qsizetype j = 0; j + 1 < rows.size(); ++j) {
        // Where neighbouring rows differ in length, cells exist only for the columns both have.
        const qsizetype n = std::min(rows[j].size(), rows[j + 1].size());
        for (qsizetype i = 0; i + 1 < n; ++i) {
            QVector3D p00, p10, p01, p11;
            // One missing corner drops the whole cell, both triangles.
            if (!at(j, i, p00) || !at(j, i + 1, p10) || !at(j + 1, i, p01) || !at(j + 1, i + 1, p11))
                continue;
            const qsizetype v00 = first[j] + i, v10 = v00 + 1, v01 = first[j + 1] + i, v11 = v01 + 1;
            if (flat)
                appendTriple(flatNormals, "vn ", facingUp(QVector3D::crossProduct(p10 - p00, p01 - p00)));
            // The cell is split along the diagonal p10-p01, and both triangles run round in the
            // same direction.
            face(v00, v10, v01);
            if (flat)
                appendTriple(flatNormals, "vn ", facingUp(QVector3D::crossProduct(p10 - p11, p01 - p11)));
            face(v10, v11, v01);
        }
    }
    // Empty text tells the caller there is nothing to draw, for instance with a single row.
    if (faces == 0)
        return QByteArray();
    // The faces name their normals by number; where in the file these stand does not matter.
    out.append(flatNormals);
    return out;
}

QImage SurfaceMesh::texture(const SceneSeriesLook &look, const SurfaceMeshBox &box, float axisMin, float axisMax,
                            bool reversed)
{
    QImage image(2, textureLevels, QImage::Format_ARGB32);
    const bool gradient = look.gradient && !look.stops.isEmpty();
    if (!gradient) {
        image.fill(look.color);
        return image;
    }
    // gradientAt() relies on ascending positions, so a sorted copy is used.
    QGradientStops stops = look.stops;
    std::sort(stops.begin(), stops.end(), [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    const double span = double(box.hi.y()) - double(box.lo.y());
    for (int r = 0; r < textureLevels; ++r) {
        // Row 0 is the top of the image, which the library draws at the box's top.
        const double f = double(textureLevels - 1 - r) / double(textureLevels - 1);
        const double height = double(box.lo.y()) + f * span;
        // The colour follows the height's place on the axis, not in the box: a box 2..4 on an axis
        // 0..10 uses only 0.2 to 0.4 of the gradient. An empty axis range takes position 0
        // throughout.
        const double t = axisMax > axisMin ? std::clamp((height - axisMin) / (double(axisMax) - axisMin), 0.0, 1.0) : 0.0;
        const QRgb colour = gradientAt(stops, reversed ? 1.0 - t : t).rgba();
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, r, colour);
    }
    return image;
}

bool SurfaceMesh::translucent(const SceneSeriesLook &look)
{
    if (!look.visible || look.drawMode == 1)
        return false;
    // The same choice between plain colour and gradient as in texture(); the two must agree, or
    // the answer would describe colours that are not painted.
    if (!look.gradient || look.stops.isEmpty())
        return look.color.alpha() < 255;
    // A single stop with alpha is enough, even if its position lies outside the part of the
    // gradient the surface uses.
    return std::any_of(look.stops.cbegin(), look.stops.cend(), [](const QGradientStop &s) { return s.second.alpha() < 255; });
}
