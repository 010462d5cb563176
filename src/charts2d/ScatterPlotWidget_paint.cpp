// Painting and hover of the scatter chart.

#include "ScatterPlotWidget.h"

#include <QCursor>
#include <QImage>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Bevel joins keep sharp turns of a connecting line from growing the spikes that miter joins would
// give.
QPen plainPen(const QColor &color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Alpha runs from 0 to 255, so black(80) is about 31 percent opaque and blends with whatever lies
// beneath.
QColor black(int alpha)
{
    return QColor(0, 0, 0, alpha);
}

// Device pixels per unit when the painter draws into pixels with a plain scale, else 0.
double rasterScale(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const int type = device ? device->devType() : 0;
    // Other devices have no fixed pixel grid to match a sprite to, so the 0 sends paintPoints to
    // real ellipses.
    if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget)
        return 0.0;
    const QTransform t = painter.deviceTransform();
    // A sprite is a ready-made upright circle, so rotation, shear, mirroring or unequal x and y
    // scales rule it out.
    if (t.type() > QTransform::TxScale || t.m11() <= 0.0 || t.m11() != t.m22())
        return 0.0;
    return t.m11();
}

// One marker: a filled circle of radius r with a black outline 1 pixel wide.
QImage markerSprite(const QColor &fill, double r, double scale)
{
    // The side is the diameter plus 1 unit all round for the outline and its soft edge, in device
    // pixels rounded up: radius 3 at scale 1.25 gives 10.
    const int size = int(std::ceil((2.0 * r + 2.0) * scale));
    QImage sprite(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before the antialiased edge is
    // blended onto it.
    sprite.fill(Qt::transparent);
    // Must be set before the painter opens, so that the drawing below is in logical units and
    // drawImage later shows the sprite at its true size.
    sprite.setDevicePixelRatio(scale);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(plainPen(Qt::black, 1.0));
    p.setBrush(fill);
    // The centre comes from the rounded size, not from r + 1, so the circle sits exactly in the
    // middle. With r 2.5 and scale 1.5 the size is 11 and the centre about 3.67. paintPoints
    // derives its offset in the same way.
    const double c = size / scale / 2.0;
    p.drawEllipse(QRectF(c - r, c - r, 2.0 * r, 2.0 * r));
    return sprite;
}

} // namespace

bool ScatterPlotWidget::rasterExport() const
{
    // A dynamic property set from outside the class; if it is not set, the invalid QVariant
    // converts to false.
    return property("plotRasterExport").toBool();
}

void ScatterPlotWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area(0, 0, width(), height());

    // White is left out only when both properties are true; the transparency property has no
    // effect outside a raster export.
    if (!rasterExport() || !property("plotExportTransparent").toBool())
        painter.fillRect(area, Qt::white);

    // One layout serves all the parts below, so texts, legend, grid, points and hover entries
    // agree on the same rectangles.
    const PlotLayoutResult layout = calculateLayout(area);
    paintTitle(painter, layout);
    if (showLegend)
        paintLegend(painter, layout.legendRect);
    drawAxisLabels(painter, layout);
    // Refills the cache that setters marked stale, so hit tests work after a repaint even before
    // the mouse moves.
    if (hoverEnabled)
        buildHitCache(layout.plotRect);
    // The grid goes first so that lines and markers lie on top of it.
    paintAxesAndGrid(painter, layout.plotRect);
    paintPoints(painter, layout.plotRect);
}

void ScatterPlotWidget::paintTitle(QPainter &painter, const PlotLayoutResult &layout) const
{
    if (title.isEmpty() && subtitle.isEmpty())
        return;
    painter.save();
    // A text is drawn only if the layout gave it a rectangle with some area.
    if (!title.isEmpty() && layout.titleRect.width() > 0 && layout.titleRect.height() > 0) {
        painter.setFont(titleFontValue);
        painter.setPen(Qt::black);
        painter.drawText(layout.titleRect, layoutConfig.titlePlacement.alignment, title);
    }
    if (!subtitle.isEmpty() && layout.subtitleRect.width() > 0 && layout.subtitleRect.height() > 0) {
        painter.setFont(subtitleFontValue);
        painter.setPen(black(160));
        painter.drawText(layout.subtitleRect, layoutConfig.subtitlePlacement.alignment, subtitle);
    }
    painter.restore();
}

void ScatterPlotWidget::drawAxisLabels(QPainter &painter, const PlotLayoutResult &layout) const
{
    painter.save();
    painter.setFont(axisLabelFontValue);
    painter.setPen(Qt::black);
    // xr is in widget coordinates, so the x label has to be drawn before the transform for the y
    // label is applied.
    const QRectF &xr = layout.xAxisLabelRect;
    if (!xAxisLabel.isEmpty() && xr.width() > 0 && xr.height() > 0)
        painter.drawText(xr, layoutConfig.xAxisLabelPlacement.alignment, xAxisLabel);
    const QRectF &yr = layout.yAxisLabelRect;
    if (!yAxisLabel.isEmpty() && yr.width() > 0 && yr.height() > 0) {
        // Translate first, then rotate: yr is relative to the anchor in the turned frame, and in
        // the opposite order the anchor itself would be swung away. A rotation of -90 makes the
        // text read upward.
        painter.translate(layout.yAxisLabelAnchor);
        painter.rotate(layoutConfig.yAxisLabelPlacement.rotation);
        painter.drawText(yr, layoutConfig.yAxisLabelPlacement.alignment, yAxisLabel);
    }
    painter.restore();
}

void ScatterPlotWidget::paintLegend(QPainter &painter, const QRectF &rect) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QList<int> entries;
    // Entries keep the index in the full list, so an unnamed second series is still "Series 2"
    // when the first one is hidden.
    for (int i = 0; i < seriesData.size(); ++i)
        if (seriesData[i].visible)
            entries << i;
    if (entries.isEmpty())
        return;

    const QRectF box = rect.adjusted(10, 10, -10, -10);
    painter.save();
    painter.setPen(plainPen(black(40), 1.0));
    // Outside a raster export the box is slightly see-through; in an export it is solid white.
    painter.setBrush(rasterExport() ? QColor(Qt::white) : QColor(255, 255, 255, 190));
    painter.drawRoundedRect(box, 6, 6, Qt::AbsoluteSize);

    painter.setFont(legendFontValue);
    const QFontMetricsF fm(legendFontValue);
    const double swatchX = box.x() + 10;
    const double textX = box.x() + 28;
    // 38 is the text offset of 28 plus 10 at the right edge. A box 150 wide wraps names at 112,
    // one 200 wide at the cap of 130, and a very narrow one at the floor of 40.
    const double wrap = std::min(legendTextWidth, std::max(box.width() - 38, 40.0));
    double y = box.y() + 8;

    for (int index : entries) {
        // Name laid out in lines of the wrap width.
        QTextLayout text(displayName(index), legendFontValue);
        text.beginLayout();
        double textHeight = 0.0;
        for (QTextLine line = text.createLine(); line.isValid(); line = text.createLine()) {
            // The width must be set before the height is read, because it decides how much text
            // the line takes; the next createLine continues after that.
            line.setLineWidth(wrap);
            line.setPosition(QPointF(0, textHeight));
            textHeight += line.height();
        }
        text.endLayout();
        if (textHeight <= 0.0)
            textHeight = fm.height();

        // A row is never lower than the 10 pixel swatch.
        const double rowHeight = std::max(textHeight, 10.0);
        // The first row that does not fit ends the legend, even if a later, shorter one would fit,
        // so the entries shown are the leading visible series in order.
        if (y + rowHeight > box.bottom() - 10)
            break;

        const QColor color = seriesData[index].color;
        // The swatch is centred on its row: a row 16 high puts it 3 below the top.
        const QRectF swatch(swatchX, y + (rowHeight - 10) / 2, 10, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRect(swatch);
        painter.setPen(plainPen(color.darker(170), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch);

        painter.setPen(black(200));
        text.draw(&painter, QPointF(textX, y + (rowHeight - textHeight) / 2));
        y += rowHeight + legendRowSpacing;
    }
    painter.restore();
}

void ScatterPlotWidget::paintAxesAndGrid(QPainter &painter, const QRectF &plot) const
{
    painter.save();
    painter.setPen(plainPen(black(80), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    double xMin, xMax, yMin, yMax;
    // Label texts and positions both come from these ranges and counts, so a label always belongs
    // to the grid line beside it.
    effectiveRanges(xMin, xMax, yMin, yMax);
    const int xCount = tickCount(xAxisModel, xMin, xMax);
    const int yCount = tickCount(yAxisModel, yMin, yMax);

    if (showGrid) {
        painter.setPen(plainPen(black(40), 1.0));
        // The frame already marks both ends, so 5 intervals need 4 lines and a single interval
        // none.
        for (int k = 1; k < xCount; ++k) {
            // The cast matters: an integer k / xCount would be 0 for every line.
            const double x = plot.x() + double(k) / xCount * plot.width();
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        for (int k = 1; k < yCount; ++k) {
            const double y = plot.bottom() - double(k) / yCount * plot.height();
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }

    // Tick labels, spaced linearly over the effective ranges.
    painter.setFont(tickLabelFontValue);
    painter.setPen(black(160));
    const QFontMetricsF fm(tickLabelFontValue);
    const double h = fm.height();
    // tickTexts gets the same arguments as tickCount above, so it holds xCount + 1 texts and the
    // index k stays in range up to xCount.
    const QStringList xTexts = tickTexts(xAxisModel, xMin, xMax);
    for (int k = 0; k <= xCount; ++k) {
        const double w = fm.horizontalAdvance(xTexts[k]);
        const double x = plot.x() + double(k) / xCount * plot.width();
        // The box is centred on the tick and leaves 4 pixels to spare on either side of the text.
        painter.drawText(QRectF(x - (w + 8) / 2, plot.bottom() + 2, w + 8, h),
                         Qt::AlignHCenter | Qt::AlignTop, xTexts[k]);
    }
    const QStringList yTexts = tickTexts(yAxisModel, yMin, yMax);
    // One shared column width lets all y labels align on the right, 6 pixels from the plot. With
    // the plot at x 80 and a widest text of 30, the boxes run from 38 to 74.
    double widest = 0.0;
    for (const QString &text : yTexts)
        widest = std::max(widest, fm.horizontalAdvance(text));
    for (int k = 0; k <= yCount; ++k) {
        const double y = plot.bottom() - double(k) / yCount * plot.height();
        painter.drawText(QRectF(plot.x() - 6 - (widest + 6), y - h / 2, widest + 6, h),
                         Qt::AlignRight | Qt::AlignVCenter, yTexts[k]);
    }
    painter.restore();
}

void ScatterPlotWidget::paintPoints(QPainter &painter, const QRectF &plot) const
{
    painter.save();
    const Mapping m = mapping(plot);

    // Indices of the points of each series, in point-list order.
    QList<QList<int>> groups(seriesData.size());
    for (int i = 0; i < pointData.size(); ++i)
        if (isDrawable(pointData[i]))
            groups[pointData[i].seriesIndex].append(i);

    // The lines of all series are finished before any marker is drawn, so no line crosses over a
    // marker.
    if (joinPoints) {
        painter.setBrush(Qt::NoBrush);
        for (int s = 0; s < seriesData.size(); ++s) {
            if (!seriesData[s].visible || groups[s].size() < 2)
                continue;
            // Order by x; a non-finite y breaks the line, a non-finite x has no place on it.
            QList<int> order;
            // Dropping these is also needed for the sort: a NaN breaks the strict ordering that
            // std::sort requires, which is undefined behaviour.
            for (int i : groups[s])
                if (std::isfinite(pointData[i].x))
                    order << i;
            // std::sort is not stable, so points with the same x may be joined in any order.
            std::sort(order.begin(), order.end(),
                      [this](int a, int b) { return pointData[a].x < pointData[b].x; });
            painter.setPen(plainPen(seriesData[s].color, 2.0));
            QPolygonF run;
            // Short pieces: one stroke of thousands of points costs far more than many small ones.
            const auto flush = [&]() {
                constexpr int piece = 64;
                // Pieces share their end point, hence the step of 63; a step of 64 would leave a
                // gap between them. A run of 100 points is drawn as points 0 to 63 and then 63 to
                // 99. A run of one point draws nothing.
                for (int i = 0; i + 1 < run.size(); i += piece - 1)
                    painter.drawPolyline(run.constData() + i, int(std::min<qsizetype>(piece, run.size() - i)));
                run.clear();
            };
            for (int i : order) {
                // Ends the current run: y values 1, 2, NaN, 4, 5 in x order give two separate
                // lines.
                if (!std::isfinite(pointData[i].y)) {
                    flush();
                    continue;
                }
                run << m.map(pointData[i].x, pointData[i].y);
            }
            // The last run has no break after it, so it has to be drawn here.
            flush();
        }
    }

    // On raster devices each series' marker is drawn once and copied to every point, which
    // keeps 100 000 points fluid; vector output (PDF) gets true ellipses.
    const double scale = rasterScale(painter);
    for (int s = 0; s < seriesData.size(); ++s) {
        if (!seriesData[s].visible)
            continue;
        // Small markers are raised to radius 2, so a pointSize of 3 is drawn 4 wide.
        const double r = std::max(seriesData[s].pointSize / 2.0, 2.0);
        // A null sprite marks the ellipse path for the loop below.
        const QImage sprite = scale > 0.0 ? markerSprite(seriesData[s].color, r, scale) : QImage();
        // sprite.width() counts device pixels; dividing by scale gives logical units, the ones
        // drawImage positions use.
        const double half = sprite.isNull() ? 0.0 : sprite.width() / scale / 2.0;
        painter.setPen(plainPen(Qt::black, 1.0));
        painter.setBrush(seriesData[s].color);
        // Points are drawn in list order, so later ones cover earlier ones, and later series cover
        // earlier series.
        for (int i : groups[s]) {
            const Point &p = pointData[i];
            // The groups still contain the non-finite points kept for breaking lines, and these
            // have no place on the plot.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            const QPointF c = m.map(p.x, p.y);
            if (sprite.isNull())
                painter.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
            else
                painter.drawImage(QPointF(c.x() - half, c.y() - half), sprite);
        }
    }
    painter.restore();
}

void ScatterPlotWidget::buildHitCache(const QRectF &plot) const
{
    hitCache.clear();
    // The flag means up to date, not filled: a chart without plottable points has a valid but
    // empty cache.
    hitCacheValid = true;
    // Taken once, because each call to mapping scans all points for the ranges.
    const Mapping m = mapping(plot);
    for (int i = 0; i < pointData.size(); ++i) {
        const Point &p = pointData[i];
        // The same condition that decides whether a marker is drawn, so only visible markers can
        // be hit. The stored i is the position in pointData that tooltipText looks up.
        if (isPlottable(p))
            hitCache.append(HitPoint{m.map(p.x, p.y), p.seriesIndex, i});
    }
}

QList<ScatterPlotWidget::HitPoint> ScatterPlotWidget::hitTestAll(const QPointF &position) const
{
    if (!hitCacheValid || hitCache.isEmpty())
        return {};
    // Squared distances order points just as real ones do and save a square root per entry.
    const auto squared = [](const QPointF &a, const QPointF &b) {
        const QPointF d = a - b;
        return d.x() * d.x() + d.y() * d.y();
    };

    // Nearest entry strictly inside the hover radius; the earlier of two equals wins.
    double best = hoverRadius * hoverRadius;
    int nearest = -1;
    for (int i = 0; i < hitCache.size(); ++i) {
        const double d = squared(hitCache[i].position, position);
        // The limit starts at 20 squared, or 400, and the test is strict, so a point exactly 20
        // pixels away is missed.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest < 0)
        return {};

    // Everything within 4 pixels of it.
    QList<HitPoint> hits;
    // Distance is measured from the nearest point, not from the cursor, so overlapping markers are
    // reported together. A point 22 pixels from the cursor is included if it lies within 4 of a
    // nearest one at 19. The result is in point-list order and contains the nearest point itself.
    const QPointF centre = hitCache[nearest].position;
    for (const HitPoint &h : hitCache)
        if (squared(h.position, centre) <= 16.0)
            hits << h;
    return hits;
}

QString ScatterPlotWidget::tooltipText(const QList<HitPoint> &hits) const
{
    QStringList lines;
    for (const HitPoint &h : hits) {
        // Hits hold indices, not data, and may have been taken before the lists changed, so both
        // indices are checked again here.
        if (h.pointIndex < 0 || h.pointIndex >= pointData.size() || h.seriesIndex < 0 ||
            h.seriesIndex >= seriesData.size())
            continue;
        const Point &p = pointData[h.pointIndex];
        // Passing the strings in one arg call replaces all markers in a single pass, so a series
        // name containing "%2" is shown as written. Six significant digits turn 1234567 into
        // 1.23457e+06.
        lines << QStringLiteral("%1: x = %2, y = %3")
                     .arg(displayName(h.seriesIndex), QString::number(p.x, 'g', 6),
                          QString::number(p.y, 'g', 6));
    }
    return lines.join(QLatin1Char('\n'));
}

void ScatterPlotWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (hoverEnabled) {
        // Rebuilt on every move, so the cache always matches the current size and data.
        buildHitCache(calculateLayout(QRectF(0, 0, width(), height())).plotRect);
        const QString text = tooltipText(hitTestAll(event->position()));
        // Empty text, the result when nothing is near, makes Qt hide the tip. The tip needs global
        // coordinates, while the hit test uses the widget-local event position.
        QToolTip::showText(QCursor::pos(), text, this);
    }
    QWidget::mouseMoveEvent(event);
}

void ScatterPlotWidget::leaveEvent(QEvent *event)
{
    // No further move events arrive once the pointer is outside, so the tip is hidden here.
    QToolTip::showText(QCursor::pos(), QString());
    QWidget::leaveEvent(event);
}
