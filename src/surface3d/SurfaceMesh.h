#pragma once
// One surface as a textured triangle mesh, for drawing it translucent: Qt Data Visualization
// blends custom items but not surface series, and a custom item reads its mesh from a Wavefront
// OBJ file. The mesh spans -1..1 over the surface's box on each axis (the item is scaled to the
// box in axis units); its texture coordinate follows the height, so one mesh serves every colour,
// gradient and opacity, and only the texture changes with them.

#include "SurfaceScene.h"

#include <QByteArray>
#include <QImage>
#include <QVector3D>

#include <array>

// The box of a surface's finite graph positions.
struct SurfaceMeshBox {
    QVector3D lo;
    QVector3D hi;
    bool valid = false;  // at least one finite position
};

class SurfaceMesh
{
public:
    SurfaceMesh() = delete;

    // Rows of the texture: the heights from the box's bottom to its top, in this many steps.
    static constexpr int textureLevels = 256;
    // Most nodes of a mesh each way. The library reads a mesh as text and takes about 0.7 s
    // for 200 x 200 nodes, and some 19 s and 1 GB for 1000 x 1000; a finer grid is drawn
    // through this many of its rows and columns, a few pixels apart on screen.
    static constexpr int maxNodes = 200;

    // The rows, and in each row the nodes, evenly chosen so that at most `most` remain each way,
    // the first and the last always among them.
    static SceneRows thinned(const SceneRows &rows, int most);

    static SurfaceMeshBox box(const SceneRows &rows);
    // The box's centre and, per axis, its extent; an axis the box is flat along gets a sliver of
    // its axis span (spans[a]) so the item keeps a size.
    static QVector3D centre(const SurfaceMeshBox &box);
    static QVector3D extent(const SurfaceMeshBox &box, const QVector3D &spans);

    // The OBJ text: two triangles per grid cell whose four corners are finite, the positions on
    // -1..1 over the box, turned over along each mirrored axis (the caller knows which way the
    // library runs an item's axes), normals per node (smooth) or per triangle (flat), facing up.
    static QByteArray obj(const SceneRows &rows, const SurfaceMeshBox &box, bool flat,
                          const std::array<bool, 3> &mirrored);

    // The texture for a look: its one colour, or its gradient stops laid over the height axis
    // from axisMin to axisMax, bottom to top as drawn (so from axisMax down on a reversed axis),
    // as the library lays a surface's range gradient; alpha as given.
    static QImage texture(const SceneSeriesLook &look, const SurfaceMeshBox &box, float axisMin, float axisMax,
                          bool reversed);

    // Whether a look asks for blending: a visible surface (not a bare wireframe) with some alpha.
    static bool translucent(const SceneSeriesLook &look);
};
