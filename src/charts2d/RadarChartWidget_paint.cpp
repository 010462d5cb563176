// Layout and painting of the radar chart. Axis i points at i * 2pi/n - pi/2, so axis 0 points
// up and the axes follow clockwise on screen.

#include "RadarChartWidget.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double pi = 3.14159265358979323846;

// Lays text out in lines of the given width; height and widest line come back.
void wrapText(QTextLayout &layout, double width, double &height, double &widest)
{
    height = 0.0;
    widest = 0.0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Positions are relative to the block's top left corner, so a caller can draw all lines
        // with one origin.
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The natural width is that of the text itself, not of the width allowed, so a block can
        // be anchored and boxed tightly around what it shows.
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
}

// Edges of a closed shape, to be stroked in one call with others of the same pen.
void appendEdges(QList<QLineF> &edges, const QPolygonF &shape)
{
    // The modulo joins the last corner to the first: four corners give four edges.
    for (int i = 0; i < shape.size(); ++i)
        edges << QLineF(shape[i], shape[(i + 1) % shape.size()]);
}

// Under an opaque outline at least a pixel wide a fill needs no antialiasing of its own: the
// outline covers its rim, and the fill costs a fraction.
bool outlineCoversRim(const QPen &pen)
{
    return pen.widthF() >= 1.0 && pen.color().alpha() == 255;
}

// Fills shapes with one brush, then strokes all their edges with one pen. Few large calls
// keep 50 axes by 20 series fluid; the picture is the same as shape by shape.
void fillThenOutline(QPainter &painter, const QList<QPolygonF> &shapes, const QBrush &brush,
                     const QPen &pen)
{
    if (shapes.isEmpty())
        return;
    // The shapes share one path, which QPainterPath fills by the odd-even rule unless told
    // otherwise, so shapes passed together must not overlap: an area covered twice would stay
    // empty. Arms and bars keep this rule by staying within their own sectors.
    QPainterPath area;
    QList<QLineF> edges;
    for (const QPolygonF &shape : shapes) {
        area.addPolygon(shape);
        area.closeSubpath();
        appendEdges(edges, shape);
    }
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, smooth && !outlineCoversRim(pen));
    painter.fillPath(area, brush);
    // The hint is put back before the edges are drawn, because their smoothing is what hides the
    // rough rim of the fill.
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(edges);
}

QColor withOpacity(QColor c, double opacity)
{
    // This replaces the colour's alpha and does not multiply it: at an opacity of 0.85 a fill with
    // alpha 70 ends near 217. The clamp allows a theme to hold a value outside 0..1.
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

} // namespace

bool RadarChartWidget::rasterExport() const
{
    // A dynamic property set on the widget from outside; while it is not set it reads as false,
    // which means drawing for the screen.
    return property("plotRasterExport").toBool();
}

QFont RadarChartWidget::titleFontResolved() const
{
    // A theme font counts only if it names a family; otherwise the font is built from baseFont,
    // two points larger and bold.
    if (!themeValue.titleFont.family().isEmpty())
        return themeValue.titleFont;
    QFont f = baseFont;
    f.setPointSize(baseFont.pointSize() + 2);
    f.setWeight(QFont::Bold);
    return f;
}

QFont RadarChartWidget::subtitleFontResolved() const
{
    if (!themeValue.subtitleFont.family().isEmpty())
        return themeValue.subtitleFont;
    QFont f = baseFont;
    f.setPointSize(baseFont.pointSize() + 1);
    return f;
}

// The title block, the legend and the plot each ask here for their rectangles. They fit together
// because the same rectangle and settings go in each time.
PlotLayoutResult RadarChartWidget::calculateLayout(const QRectF &rect) const
{
    PlotLayoutRequest request;
    request.bounds = rect;
    request.configuration = layoutConfig;
    request.configuration.legendWidth = legendWidth;
    request.title = title;
    request.subtitle = subtitle;
    request.titleFont = titleFontResolved();
    request.subtitleFont = subtitleFontResolved();
    // An empty chart gives no room to the legend. Hidden series still count, so switching one off
    // does not make the plot jump.
    request.showLegend = showLegend && !seriesList.isEmpty();
    return PlotLayoutEngine::calculate(request);
}

QRectF RadarChartWidget::legendRect(const QRectF &rect) const
{
    if (!showLegend || seriesList.isEmpty())
        return QRectF();
    return calculateLayout(rect).legendRect;
}

QRectF RadarChartWidget::chartRect() const
{
    // The same rectangle that paintEvent() uses, so the result matches where the chart is drawn on
    // the widget.
    return calculateLayout(QRectF(0, 0, width(), height())).plotRect;
}

QPointF RadarChartWidget::pointOnCircle(const QPointF &centre, double radius, double angle)
{
    // Screen y grows downwards, so a growing angle turns clockwise.
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

double RadarChartWidget::axisAngle(int axis) const
{
    // With four axes, axis 1 gets pi/2 - pi/2 = 0 and points right. The count includes disabled
    // axes, which keep their sector so that the others do not move. There must be at least one
    // axis; callers get here from loops over the axes.
    return axis * 2.0 * pi / double(axisList.size()) - pi / 2.0;
}

// Returns one point per axis, so that index i in the result is axis i; the point labels and the
// hit cache rely on this. The ranges must hold an entry for each axis, as axisRanges() provides.
// With a range of 9..30 and a radius of 200, the value 20 lands about 105 pixels from the centre.
QList<QPointF> RadarChartWidget::buildRadarPoints(const QRectF &plot, const QList<Range> &ranges,
                                                  const Series &s) const
{
    const QPointF c = plot.center();
    // Half the shorter side, so the outer ring fits the plot in both directions.
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    QList<QPointF> points;
    points.reserve(axisList.size());
    for (int i = 0; i < axisList.size(); ++i) {
        // Disabled axes, missing and non-finite values sit at the centre.
        if (!axisList[i].enabled || !hasValue(s, i)) {
            points << c;
            continue;
        }
        points << pointOnCircle(c, normalizedIn(ranges[i], s.values[i]) * R, axisAngle(i));
    }
    return points;
}

QColor RadarChartWidget::baseFill(const Series &s) const
{
    if (s.fillColor.isValid())
        return s.fillColor;
    QColor c = s.color;
    c.setAlpha(70);
    return c;
}

// Only a raster target with an opaque background and no scaling gets the same pixels from a
// copy; exports and vector targets are always drawn.
bool RadarChartWidget::pictureCacheable(const QPainter &painter) const
{
    if (rasterExport() || themeValue.background.alpha() != 255 || !painter.paintEngine()
        || painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    // A shift by part of a pixel would resample the copy: an offset of 10 passes, 10.5 does not.
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

void RadarChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF r(0, 0, width(), height());
    const QRectF plot = calculateLayout(r).plotRect;
    // Taken once here, since the drawing and the hit cache must map values through the same
    // ranges.
    const QList<Range> ranges = axisRanges();

    if (!pictureCacheable(painter)) {
        paintChart(painter, plot, ranges);
    } else {
        // The target's own ratio: a widget rendered into an image may not be at its screen's.
        const QPaintDevice *target = painter.paintEngine()->paintDevice();
        const qreal dpr = target ? target->devicePixelRatioF() : devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        // True after changed(), after a resize, and when the target has another pixel ratio. The
        // new image starts with undefined pixels; the opaque background that paintChart() fills in
        // first is what defines them, which is why pictureCacheable() insists on full alpha.
        if (picture.size() != pixels || picture.devicePixelRatio() != dpr) {
            picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(dpr);
            QPainter onPicture(&picture);
            paintChart(onPicture, plot, ranges);
        }
        painter.drawImage(QPointF(0, 0), picture);
    }

    // Comparing the rectangle catches what moves the plot without calling staleHits(), such as a
    // title, the legend switch or a resize.
    if (!axisList.isEmpty() && !(hitCacheValid && hitCacheRect == plot))
        rebuildHitCache(plot, ranges);
}

void RadarChartWidget::paintChart(QPainter &painter, const QRectF &plot, const QList<Range> &ranges) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0, 0, width(), height());

    // An export ignores the theme's background: it is white, or left untouched when transparency
    // is asked for, so that the target's own pixels show through.
    if (rasterExport()) {
        if (!property("plotExportTransparent").toBool())
            painter.fillRect(r, Qt::white);
    } else {
        painter.fillRect(r, themeValue.background);
    }

    if (!title.isEmpty() || !subtitle.isEmpty())
        paintTitleBlock(painter, r);
    if (showLegend)
        paintLegend(painter, r);
    // Without axes only the background, titles and legend are drawn. Returning here also keeps the
    // steps below from dividing by an axis count of zero.
    if (axisList.isEmpty())
        return;

    // Ranges once per paint; every point of every series is mapped through them.
    if (showMinorRings)
        paintMinorRings(painter, plot);
    // The grid goes down before the series, so that fills and outlines lie over it.
    paintRings(painter, plot, ranges);
    paintSpokes(painter, plot);
    bool barsDone = false;
    for (int k = 0; k < seriesList.size(); ++k) {
        const Series &s = seriesList[k];
        if (!s.visible)
            continue;
        const QList<QPointF> points = buildRadarPoints(plot, ranges, s);
        if (style == RadarPolygon) {
            paintSeriesRadar(painter, points, s);
        } else if (style == StarfishArms) {
            paintSeriesStarfish(painter, plot, ranges, s);
        } else if (!barsDone) {
            // One call draws the bars of all visible series, because their width depends on how
            // many there are. It runs at the first visible series, and so the markers of each
            // series end up above all the bars.
            paintStarfishBars(painter, plot, ranges);
            barsDone = true;
        }
        paintMarkers(painter, points, s);
        if (showPointLabels)
            paintPointLabels(painter, plot, s, k);
    }
    if (showAxisLabels)
        paintAxisLabels(painter, plot);

    // Drawn last, so the dot covers the point where the spokes and the markers of missing values
    // meet.
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeValue.axisColor);
    painter.drawEllipse(plot.center(), centerDotRadius, centerDotRadius);
}

void RadarChartWidget::paintTitleBlock(QPainter &painter, const QRectF &rect) const
{
    const PlotLayoutResult layout = calculateLayout(rect);
    painter.save();
    const auto pen = [this](const QColor &c) { return c.isValid() ? c : themeValue.textColor; };
    // A title for which the layout left no room is skipped.
    if (!title.isEmpty() && layout.titleRect.width() > 0 && layout.titleRect.height() > 0) {
        painter.setFont(titleFontResolved());
        painter.setPen(pen(themeValue.titleColor));
        painter.drawText(layout.titleRect, layoutConfig.titlePlacement.alignment, title);
    }
    if (!subtitle.isEmpty() && layout.subtitleRect.width() > 0 && layout.subtitleRect.height() > 0) {
        painter.setFont(subtitleFontResolved());
        painter.setPen(pen(themeValue.subtitleColor));
        painter.drawText(layout.subtitleRect, layoutConfig.subtitlePlacement.alignment, subtitle);
    }
    painter.restore();
}

void RadarChartWidget::paintLegend(QPainter &painter, const QRectF &rect) const
{
    if (seriesList.isEmpty())
        return;
    const QRectF G = calculateLayout(rect).legendRect;
    if (G.width() <= 0 || G.height() <= 0)
        return;
    // Holds positions in seriesList, not a running count, so an unnamed third series is still
    // called "Series 3" when the second is hidden.
    QList<int> shown;
    for (int k = 0; k < seriesList.size(); ++k)
        if (seriesList[k].visible)
            shown << k;
    if (shown.isEmpty())
        return;

    painter.save();
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
    // On screen the panel lets the background through a little; an export gets solid white.
    painter.setBrush(rasterExport() ? QColor(Qt::white) : QColor(255, 255, 255, 160));
    painter.drawRoundedRect(QRectF(G.x() + 2, G.y() + 2, G.width() - 4, G.height() - 4), 6, 6,
                            Qt::AbsoluteSize);

    const QFont legendFont = themeValue.legendFont.family().isEmpty() ? font() : themeValue.legendFont;
    const QColor textPen =
        themeValue.legendTextColor.isValid() ? themeValue.legendTextColor : themeValue.textColor;
    const QFontMetricsF fm(legendFont);
    const double sx = G.x() + 10;
    const double tx = sx + legendSwatchSize + 8;
    // The text takes what the panel leaves beside the swatch, at least 40 and at most
    // legendTextMaxWidth. A panel 140 wide leaves 140 - 10 - 30 = 100, which is below the default
    // limit of 130 and is used.
    const double W = std::min(legendTextMaxWidth, std::max(40.0, G.x() + G.width() - 10 - tx));
    double y = G.y() + 10;

    for (int k : shown) {
        const Series &s = seriesList[k];
        QTextLayout text(s.name.isEmpty() ? QStringLiteral("Series %1").arg(k + 1) : s.name,
                         legendFont);
        double textHeight = 0.0, widest = 0.0;
        wrapText(text, W, textHeight, widest);
        if (textHeight <= 0.0)
            textHeight = fm.height();
        // The row is as tall as its taller part, and the other is centred in it: beside text 30
        // high the swatch of 12 starts 9 below the top of the row.
        const double E = std::max(textHeight, legendSwatchSize);
        // The list ends at the first entry that does not fit, even if a later and shorter one
        // would, so that no entry is skipped in the middle.
        if (y + E > G.y() + G.height() - 10)
            break;

        const QRectF swatch(sx, y + (E - legendSwatchSize) / 2, legendSwatchSize, legendSwatchSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(baseFill(s));
        painter.drawRect(swatch);
        painter.setPen(QPen(s.color, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch);

        painter.setPen(textPen);
        text.draw(&painter, QPointF(tx, y + (E - textHeight) / 2));
        y += E + legendItemSpacing;
    }
    painter.restore();
}

void RadarChartWidget::paintRings(QPainter &painter, const QRectF &plot,
                                  const QList<Range> &ranges) const
{
    const QPointF c = plot.center();
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    QPen pen(themeValue.gridColor, themeValue.gridWidth, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath circles;
    for (int k = 1; k <= ringTotal; ++k) {
        // With five rings and a radius of 200 this gives 40, 80, 120, 160 and 200; the last ring
        // is the rim, where a fraction of 1 lies.
        const double radius = double(k) / ringTotal * R;
        circles.addEllipse(c, radius, radius);
    }
    painter.drawPath(circles);

    // Where the value 0 lies on each axis.
    if (axisList.size() > 2) {
        painter.save();
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        // The range decides where zero falls: -10..30 is padded to -12..30, which puts 0 at 12/42,
        // about 0.29 of the radius. If 0 lies outside the range it is clamped, to the centre for
        // positive data and to the rim for negative data. Disabled axes are left out, and the line
        // runs straight between their neighbours.
        QPolygonF zero;
        for (int i = 0; i < axisList.size(); ++i)
            if (axisList[i].enabled)
                zero << pointOnCircle(c, normalizedIn(ranges[i], 0.0) * R, axisAngle(i));
        painter.drawPolygon(zero);
        painter.restore();
    }
}

// Thin rings between the major ones, in their colour and line style.
void RadarChartWidget::paintMinorRings(QPainter &painter, const QRectF &plot) const
{
    const QPointF c = plot.center();
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    const int per = std::max(minorRingsPerMajor, 1);
    QPainterPath circles;
    for (int k = 0; k < ringTotal; ++k) {
        for (int m = 1; m <= per; ++m) {
            // Dividing by per + 1 spaces the minor rings evenly and keeps them off the major ones.
            // One per major ring, with five rings and a radius of 200, gives 20, 60, 100, 140 and
            // 180.
            const double radius = (double(k) + double(m) / (per + 1)) / ringTotal * R;
            circles.addEllipse(c, radius, radius);
        }
    }
    // Half the major width, but not under one pixel: 1.5 would give 0.75 and becomes 1.
    painter.setPen(QPen(themeValue.gridColor, std::max(1.0, themeValue.gridWidth / 2.0), Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(circles);
}

void RadarChartWidget::paintSpokes(QPainter &painter, const QRectF &plot) const
{
    const QPointF c = plot.center();
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    QList<QLineF> spokes;
    // A disabled axis loses its spoke but not its sector, which stays as a gap.
    for (int i = 0; i < axisList.size(); ++i)
        if (axisList[i].enabled)
            spokes << QLineF(c, pointOnCircle(c, R, axisAngle(i)));
    painter.setPen(QPen(themeValue.axisColor, themeValue.axisWidth, Qt::SolidLine));
    painter.drawLines(spokes);
}

void RadarChartWidget::paintSeriesRadar(QPainter &painter, const QList<QPointF> &points,
                                        const Series &s) const
{
    // Two points enclose no area, so a chart with fewer than three axes shows only the markers in
    // this style.
    if (points.size() <= 2)
        return;
    fillThenOutline(painter, {QPolygonF(points)}, s.fillColor, QPen(s.color, s.penWidth, Qt::SolidLine));
}

void RadarChartWidget::paintSeriesStarfish(QPainter &painter, const QRectF &plot,
                                           const QList<Range> &ranges, const Series &s) const
{
    const QPointF c = plot.center();
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    const int n = int(axisList.size());
    QPen pen(s.color, std::max(s.penWidth, 1.0));
    pen.setJoinStyle(Qt::RoundJoin);
    // Arms start on a small hub and not at the centre, where their inner corners would all meet in
    // one point.
    const double h = 0.08 * R;
    // Half the angle of an arm, which fills 85% of its sector: six axes have sectors of 60
    // degrees, so an arm spans 51 and leaves 9 to its neighbour.
    const double delta = 0.5 * (2.0 * pi / n) * 0.85;
    const QColor base = baseFill(s);

    QList<QPolygonF> arms;
    QList<QLineF> edges;
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i) {
        if (!axisList[i].enabled)
            continue;
        // A missing value counts as fraction 0; the arm then has no length and only its inner edge
        // on the hub is stroked.
        const double t = hasValue(s, i) ? normalizedIn(ranges[i], s.values[i]) : 0.0;
        // The fraction is spread over the length between hub and rim: with a radius of 200 the hub
        // is 16, and 0.5 reaches 16 + 0.5 * 184 = 108.
        const double o = h + t * (R - h);
        const double a = axisAngle(i);
        QPolygonF arm;
        arm << pointOnCircle(c, h, a - delta) << pointOnCircle(c, o, a - delta)
            << pointOnCircle(c, o, a + delta) << pointOnCircle(c, h, a + delta);
        if (!themeValue.gradientFill) {
            // A plain fill is the same for all arms, so they are collected and painted in one call
            // after the loop.
            arms << arm;
            continue;
        }
        // Each arm fades along its own axis.
        QLinearGradient gradient(c, pointOnCircle(c, R, a));
        // The gradient runs over the full radius and not over the arm's own length, so equal radii
        // have equal opacity and a short arm stays pale. With a fillAlpha of 0.85 it starts near
        // 0.3.
        gradient.setColorAt(0.0, withOpacity(base, themeValue.fillAlpha * 0.35));
        gradient.setColorAt(1.0, withOpacity(base, themeValue.fillAlpha));
        painter.setRenderHint(QPainter::Antialiasing, smooth && !outlineCoversRim(pen));
        painter.setBrush(gradient);
        painter.drawPolygon(arm);
        // Edges wait until all arms are filled. They share one pen, so a single call strokes them,
        // and no fill covers a neighbour's outline.
        appendEdges(edges, arm);
    }
    // The loop may have switched smoothing off for the fills; the outlines, and the markers
    // painted after them, need it back.
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    if (!themeValue.gradientFill) {
        fillThenOutline(painter, arms, withOpacity(base, themeValue.fillAlpha), pen);
        return;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(edges);
}

void RadarChartWidget::paintStarfishBars(QPainter &painter, const QRectF &plot,
                                         const QList<Range> &ranges) const
{
    QList<int> shown;
    for (int k = 0; k < seriesList.size(); ++k)
        if (seriesList[k].visible)
            shown << k;
    // Only visible series share the sector, so hiding one makes the bars of the others wider.
    const int m = int(shown.size());
    if (m == 0)
        return;
    const QPointF c = plot.center();
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    const double gamma = 0.82 * (2.0 * pi / axisList.size());
    // The group spans 82% of a sector and holds m bars with m - 1 gaps, each a tenth of a bar. Six
    // axes and three series give 49.2 degrees for the group and 49.2 / 3.2, about 15.4, for a bar.
    const double beta = gamma / (m + 0.1 * (m - 1));
    const double h = 0.1 * R;

    painter.save();
    // Going by series and not by axis lets all bars of one colour be filled and stroked together
    // in one call.
    for (int j = 0; j < m; ++j) {
        const Series &s = seriesList[shown[j]];
        QList<QPolygonF> bars;
        for (int i = 0; i < axisList.size(); ++i) {
            if (!axisList[i].enabled)
                continue;
            const double t = hasValue(s, i) ? normalizedIn(ranges[i], s.values[i]) : 0.0;
            const double o = h + t * (R - h);
            // Each step is a bar and its gap. In the case of three series the last bar starts at 2
            // * 1.1 * 15.375 = 33.825 degrees and ends at 49.2, just at the end of the group.
            const double a0 = axisAngle(i) - gamma / 2 + j * 1.1 * beta;
            QPolygonF bar;
            bar << pointOnCircle(c, h, a0) << pointOnCircle(c, o, a0)
                << pointOnCircle(c, o, a0 + beta) << pointOnCircle(c, h, a0 + beta);
            bars << bar;
        }
        QPen pen(s.color, std::max(s.penWidth, 1.0));
        pen.setJoinStyle(Qt::RoundJoin);
        fillThenOutline(painter, bars, withOpacity(baseFill(s), themeValue.fillAlpha), pen);
    }
    painter.restore();
}

void RadarChartWidget::paintMarkers(QPainter &painter, const QList<QPointF> &points,
                                    const Series &s) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.color);
    // There is a point for each axis, so disabled axes and missing values get a marker too, at the
    // centre.
    for (const QPointF &p : points)
        painter.drawEllipse(p, markerRadius, markerRadius);
}

void RadarChartWidget::paintPointLabels(QPainter &painter, const QRectF &plot, const Series &s,
                                        int) const
{
    QFont f = baseFont;
    // One point smaller than the base font, but not below 7, to stay readable.
    f.setPointSize(std::max(baseFont.pointSize() - 1, 7));
    painter.save();
    painter.setFont(f);
    painter.setPen(themeValue.textColor);
    const QList<QPointF> points = buildRadarPoints(plot, axisRanges(), s);
    // The points at the centre that stand for disabled axes or missing values get no number.
    for (int i = 0; i < points.size(); ++i)
        if (axisList[i].enabled && hasValue(s, i))
            painter.drawText(points[i] + QPointF(5, -5), QString::number(s.values[i], 'g', 3));
    painter.restore();
}

void RadarChartWidget::paintAxisLabels(QPainter &painter, const QRectF &plot) const
{
    QFont f1 = themeValue.axisLabelFont.family().isEmpty() ? font() : themeValue.axisLabelFont;
    // A font sized in pixels reports -1 here, and the smaller second font is scaled from this
    // size.
    if (f1.pointSizeF() <= 0)
        f1.setPointSize(12);
    QFont f2 = f1;
    f2.setPointSizeF(f1.pointSizeF() * 0.85);
    painter.save();
    painter.setPen(themeValue.textColor);

    const QPointF c = plot.center();
    const double R = std::min(plot.width(), plot.height()) / 2.0;
    // Labels are anchored 16 pixels outside the rim, clear of the outer ring and of markers on it.
    const double rho = R + 16;
    // Wrapping width is 22% of the plot, held between 90 and 220: a plot 500 wide gives 110, one
    // of 300 would give 66 and gets 90.
    const double W = std::min(220.0, std::max(90.0, 0.22 * plot.width()));
    const QRectF B = QRectF(0, 0, width(), height()).adjusted(2, 2, -2, -2);

    for (int i = 0; i < axisList.size(); ++i) {
        if (!axisList[i].enabled)
            continue;
        const QString first =
            axisList[i].label.isEmpty() ? QStringLiteral("Axis %1").arg(i + 1) : axisList[i].label;
        // The numbers are shown to three digits and without the padding that axisRange() adds
        // below the smallest value.
        const QString second = QStringLiteral("min=%1, max=%2")
                                   .arg(QString::number(effectiveMinForAxis(i), 'g', 3),
                                        QString::number(effectiveMaxForAxis(i), 'g', 3));
        QTextLayout l1(first, f1);
        QTextLayout l2(second, f2);
        double h1, w1, h2, w2;
        wrapText(l1, W, h1, w1);
        wrapText(l2, W, h2, w2);
        // Both texts start at the same left edge, so the wider one sets the width of the block.
        const double wm = std::max(w1, w2);
        const double H = h1 + h2 + 2;

        // Anchor the block on the side of the label point that faces away from the centre.
        const double a = axisAngle(i);
        const QPointF anchor = pointOnCircle(c, rho, a);
        const double ca = std::cos(a), sa = std::sin(a);
        // Within about 14 degrees of the vertical the block is centred on its anchor; otherwise it
        // starts or ends there. Axis 0 points up, with a cosine of 0 and a sine of -1, so its
        // label is centred and sits wholly above the anchor.
        double x = ca > 0.25 ? anchor.x() : ca < -0.25 ? anchor.x() - wm : anchor.x() - wm / 2;
        double y = sa > 0.25 ? anchor.y() : sa < -0.25 ? anchor.y() - H : anchor.y() - H / 2;

        QRectF box(x - 4, y - 2, wm + 8, H + 4);
        if (!B.contains(box)) {
            // The block is pushed back inside the widget, which may bring it over the chart. If it
            // is larger than the space, the later test wins and its right and bottom edges stay
            // visible.
            if (box.left() < B.left())
                box.moveLeft(B.left());
            if (box.right() > B.right())
                box.moveRight(B.right());
            if (box.top() < B.top())
                box.moveTop(B.top());
            if (box.bottom() > B.bottom())
                box.moveBottom(B.bottom());
        }
        // The offsets of 4 and 2 undo the margin that was added around the box, and the text
        // follows the box if it was moved.
        l1.draw(&painter, QPointF(box.x() + 4, box.y() + 2));
        l2.draw(&painter, QPointF(box.x() + 4, box.y() + 2 + h1 + 2));
    }
    painter.restore();
}

void RadarChartWidget::rebuildHitCache(const QRectF &plot, const QList<Range> &ranges) const
{
    // Kept so that paintEvent() can tell when the plot has moved and these positions no longer
    // hold.
    hitCacheRect = plot;
    hitCache.clear();
    // Set even if nothing gets appended, so a chart without visible series does not rebuild at
    // each paint.
    hitCacheValid = true;
    // Entries are added series by series; hitTest() settles ties by this order and the tooltip
    // lists its lines in it.
    for (int k = 0; k < seriesList.size(); ++k) {
        const Series &s = seriesList[k];
        if (!s.visible)
            continue;
        const QList<QPointF> points = buildRadarPoints(plot, ranges, s);
        for (int j = 0; j < axisList.size(); ++j) {
            // A value that cannot be drawn is not offered for hover.
            if (j < s.values.size() && !std::isfinite(s.values[j]))
                continue;
            hitCache.append(HoverInfo{k, j, points[j], j < s.values.size() ? s.values[j] : 0.0});
        }
    }
}
