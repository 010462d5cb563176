// The slice plane of the renderer and the contours where it cuts the visible surfaces.

#include "GraphGridInterpolator.h"
#include "GraphSliceMath.h"
#include "GraphSurfaceWidget.h"

#include <algorithm>

void GraphSurfaceWidget::setSlicePlane(bool enabled, int axis, double position)
{
    sliceEnabled = enabled;
    sliceAxis = axis;
    slicePosition = position;
    updateSlicePlane();
}

// Redraws only while the slice is on, because updateSlicePlane() with the slice off would clear
// the contours and emit sliceContoursChanged() for a mere opacity change.
void GraphSurfaceWidget::setSlicePlaneOpacity(double opacity)
{
    planeOpacity = graphOpacity(opacity, planeOpacity);
    if (sliceEnabled)
        updateSlicePlane();
}

void GraphSurfaceWidget::updateSlicePlane()
{
    // Without a scene this returns before the contours are touched, so the list stays as it was
    // and no signal goes out.
    if (!scene)
        return;
    QColor grey(150, 150, 150);
    grey.setAlphaF(float(planeOpacity));

    const SliceRanges r = GraphSliceMath::ranges(plotFrame, plotData);
    if (sliceEnabled && sliceAxis >= 0 && sliceAxis <= 2 && r.usable) {
        const float s = float(GraphSliceMath::sliceValue(r, sliceAxis, slicePosition));
        const float x0 = float(r.xMin), x1 = float(r.xMax), y0 = float(r.yMin), y1 = float(r.yMax);
        const float v0 = float(r.vMin), v1 = float(r.vMax);
        // Graph positions are (data x, value, data y).
        SceneRows rows;
        // Two rows of two corners make one rectangle, with s held constant on the cut axis. With x
        // 0..10, y 0..5 and a height cut at 3, the corners are (0, 3, 0), (10, 3, 0), (0, 3, 5)
        // and (10, 3, 5).
        if (sliceAxis == 0)
            rows = {{{x0, s, y0}, {x1, s, y0}}, {{x0, s, y1}, {x1, s, y1}}};
        else if (sliceAxis == 1)
            rows = {{{s, v0, y0}, {s, v1, y0}}, {{s, v0, y1}, {s, v1, y1}}};
        else
            rows = {{{x0, v0, s}, {x1, v0, s}}, {{x0, v1, s}, {x1, v1, s}}};
        scene->setPlane(rows, grey, true);
        updateSliceContours();
        requestGraphRender();
        return;
    }
    scene->setPlane({}, grey, false);
    clearSliceContours();
    requestGraphRender();
}

void GraphSurfaceWidget::updateSliceContours()
{
    contours.clear();
    const SliceRanges r = GraphSliceMath::ranges(plotFrame, plotData);
    if (sliceEnabled && sliceAxis >= 0 && sliceAxis <= 2 && !plotData.z.isEmpty() && r.usable) {
        const double s = GraphSliceMath::sliceValue(r, sliceAxis, slicePosition);
        // Tolerance for joining iso-line segments, relative to the larger horizontal span: spans
        // of 10 and 5 give 1e-6. The floor of 1e-10 keeps it above zero for tiny ranges.
        const double tolerance =
            std::max(std::max(r.xMax - r.xMin, r.yMax - r.yMin) * 1e-7, 1e-10);
        const qsizetype n = std::min(surfaceIds.size(), plotStyle.surfaceStyles.size());
        for (qsizetype p = 0; p < n; ++p) {
            // p is the position among the styles and k the grid that style draws; the two can
            // differ. The contour reports p, while the name is looked up with k.
            const GraphSurfaceSeriesStyle &st = plotStyle.surfaceStyles[p];
            const int k = st.surfaceIndex;
            if (!st.visible || !graphGridUsable(plotData, k))
                continue;
            // The same grid as drawn.
            GraphPlotData one = plotData;
            // Reduced to the one grid, so refinement works on this surface alone and the calls
            // below address it as grid 0.
            one.z = {plotData.z[k]};
            const int factor = st.smoothing == 2 ? 2 : st.smoothing == 3 ? 4 : st.smoothing == 4 ? 8 : 1;
            if (factor > 1)
                one = GraphGridInterpolator::bilinear(one, factor);
            if (!graphGridUsable(one, 0))
                continue;
            // A height cut yields loose segments that must be joined into lines; a cut along x or
            // y comes back as polylines already.
            const QList<SlicePolyline> lines =
                sliceAxis == 0
                    ? GraphSliceMath::joinSegments(GraphSliceMath::isoSegments(one, 0, s), tolerance)
                    : GraphSliceMath::profile(one, 0, sliceAxis, s);
            QColor color = st.color.isValid() ? st.color : QColor(70, 130, 180);
            // Contours stay opaque even when the surface's own colour is translucent.
            color.setAlpha(255);
            QString name = k < plotData.names.size() ? plotData.names[k].trimmed() : QString();
            if (name.isEmpty())
                name = tr("Surface %1").arg(p + 1);
            // One surface can give several separate lines; each becomes its own contour with the
            // same surface number, name and colour.
            for (const SlicePolyline &line : lines) {
                GraphSliceContour c;
                c.surface = int(p);
                c.name = name;
                c.color = color;
                c.points.reserve(line.size());
                for (const SlicePoint2D &pt : line)
                    c.points.append(QPointF(pt.x, pt.y));
                contours.append(c);
            }
        }
    }
    emit sliceContoursChanged();
}

void GraphSurfaceWidget::clearSliceContours()
{
    contours.clear();
    emit sliceContoursChanged();
}
