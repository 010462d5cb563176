// Painting and hover of the bar chart. Every paint records the segments it drew in
// segmentHits, which the hover code searches.

#include "StackedBarChartWidget.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

QPen linePen(const QColor &color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

const QColor outlineColor(160, 160, 160);

// The result is at least 1 because the grid and the tick loop divide by it. It has to agree with
// the function of the same name in the values code, which passes the count on when the range is
// rounded: ticks cut into another number of steps would miss the rounded values.
int intervals(int count)
{
    return count < 2 ? 1 : count;
}

} // namespace

void StackedBarChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const PlotLayoutResult layout = calculateLayout(QRectF(0, 0, width(), height()));
    const QRectF plot = layout.plotRect;
    // The old hits go before the early return below, so a plot too small to draw leaves nothing to
    // hover over. The painting order also matters: the grid and axes lie under the bars, the
    // labels on top of them.
    segmentHits.clear();

    paintTitles(painter, layout);
    if (plot.width() < 1.0 || plot.height() < 1.0)
        return;
    if (showGrid)
        paintGrid(painter, plot);
    paintAxes(painter, layout);
    if (chartMode == Grouped)
        paintGroupedBars(painter, plot);
    else
        paintStackedBars(painter, plot);
    paintGroupLabels(painter, plot);
    if (showValueLabels)
        paintValueLabels(painter, plot);
}

void StackedBarChartWidget::paintTitles(QPainter &painter, const PlotLayoutResult &layout) const
{
    const Fonts f = fonts();
    painter.save();
    painter.setPen(textColor);
    const QRectF &tr = layout.titleRect;
    // An empty text or a rectangle without area is skipped, so a layout can drop a title by giving
    // it no room.
    if (!title.isEmpty() && tr.width() > 0 && tr.height() > 0) {
        painter.setFont(f.title);
        painter.drawText(tr, layoutConfig.titlePlacement.alignment, title);
    }
    const QRectF &sr = layout.subtitleRect;
    if (!subtitle.isEmpty() && sr.width() > 0 && sr.height() > 0) {
        painter.setFont(f.subtitle);
        painter.drawText(sr, layoutConfig.subtitlePlacement.alignment, subtitle);
    }
    painter.restore();
}

void StackedBarChartWidget::paintGrid(QPainter &painter, const QRectF &plot) const
{
    const int n = intervals(yAxisModel.intervalCount);
    painter.save();
    painter.setPen(linePen(gridColor, 1.0));
    for (int i = 0; i <= n; ++i) {
        // Lines are spaced evenly in pixels, without asking for the value range. They still meet
        // the ticks, whose values are evenly spaced on a linear scale, and turning the axis over
        // maps the set of lines onto itself. With 4 intervals and a height of 200 they are 50
        // pixels apart.
        const double y = plot.bottom() - double(i) / n * plot.height();
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.restore();
}

void StackedBarChartWidget::paintAxes(QPainter &painter, const PlotLayoutResult &layout) const
{
    const QRectF &plot = layout.plotRect;
    const Fonts f = fonts();
    const double lo = effectiveMin();
    const double hi = effectiveMax();
    painter.save();

    // The X axis line stays at the bottom also when the Y axis runs downward.
    painter.setFont(f.tick);
    painter.setPen(linePen(axisColor, 1.5));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    painter.setPen(textColor);
    // The zero line is drawn just when zero lies strictly inside the range. At either end it would
    // fall on the edge of the plot.
    if (lo < 0.0 && 0.0 < hi) {
        painter.save();
        painter.setPen(QPen(QColor(60, 60, 60), 1.4, Qt::SolidLine));
        const double y0 = valueToY(plot, 0.0);
        painter.drawLine(QPointF(plot.left(), y0), QPointF(plot.right(), y0));
        painter.restore();
    }

    const int n = intervals(yAxisModel.intervalCount);
    const QFontMetricsF fm(f.tick);
    const double h = fm.height();
    const double end = std::max(std::abs(lo), std::abs(hi));
    // The tolerance grows with the larger end of the range, since the rounding error of a tick
    // does too: for -100 to 300 it is 3e-10, and for ranges within 1 it stays at 1e-12.
    const double eps = end > 1.0 ? 1e-12 * end : 1e-12;
    // There is one tick more than there are intervals: -50 to 150 in 4 intervals gives -50, 0, 50,
    // 100 and 150.
    for (int i = 0; i <= n; ++i) {
        double v = double(i) / n * (hi - lo) + lo;
        // A tick meant to be zero can come out as a tiny remainder of the arithmetic. Setting it
        // to exactly 0 keeps that remainder out of the label.
        if (std::abs(v) < eps)
            v = 0.0;
        const QString text = tickText(v);
        const double w = fm.horizontalAdvance(text);
        // The box is 10 wider than the text and starts 18 plus the text width left of the plot, so
        // every label ends 8 pixels before the axis whatever its length. It is centred on the
        // height of its tick.
        painter.drawText(QRectF(plot.left() - w - 18, valueToY(plot, v) - (h + 4) / 2, w + 10, h + 4),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }

    painter.setFont(f.axisLabel);
    const QRectF &yr = layout.yAxisLabelRect;
    if (!yAxisTitle.isEmpty() && yr.width() > 0 && yr.height() > 0) {
        painter.save();
        // Moving to the anchor before rotating makes the text turn about that point, so
        // yAxisLabelRect is read relative to the anchor and not in widget coordinates. The X
        // title's rectangle is used as it is.
        painter.translate(layout.yAxisLabelAnchor);
        painter.rotate(layoutConfig.yAxisLabelPlacement.rotation);
        painter.drawText(yr, layoutConfig.yAxisLabelPlacement.alignment, yAxisTitle);
        painter.restore();
    }
    const QRectF &xr = layout.xAxisLabelRect;
    if (!xAxisTitle.isEmpty() && xr.width() > 0 && xr.height() > 0)
        painter.drawText(xr, layoutConfig.xAxisLabelPlacement.alignment, xAxisTitle);
    painter.restore();
}

void StackedBarChartWidget::paintStackedBars(QPainter &painter, const QRectF &plot)
{
    const QList<int> shown = visibleGroupIndices();
    // Without a visible group the slot width would divide by zero, and an empty or reversed range
    // would put every value on one edge.
    if (shown.isEmpty() || effectiveMin() >= effectiveMax())
        return;
    // Each visible group gets an equal slot and its bar the middle 65 percent of it. With 4 groups
    // on 400 pixels a slot is 100, a bar 65, and the margin on either side 17.5.
    const double slot = plot.width() / shown.size();
    const double barWidth = 0.65 * slot;
    painter.save();
    for (int k = 0; k < shown.size(); ++k) {
        const int g = shown[k];
        const double left = plot.left() + k * slot + (slot - barWidth) / 2;
        const double P = groupPositiveTotal(g);
        const double N = groupNegativeTotal(g);
        const double A = P + std::abs(N);
        // Two running ends let both signs grow away from zero independently. Values 3, -2 and 4
        // give segments from 0 to 3, 0 to -2 and 3 to 7, so a negative item between two positive
        // ones doesn't shift them.
        double up = 0.0, down = 0.0;
        const QList<StackItem> &items = groupData[g].items;
        for (int j = 0; j < items.size(); ++j) {
            if (!counts(items[j]) || items[j].value == 0.0)
                continue;
            double v = items[j].value;
            if (valueMode == Percent) {
                if (!(A > 0.0))
                    continue;
                // Dividing by the absolute total keeps both stacks within -1 to 1. Items 6 and -2
                // have A = 8 and reach 0.75 and -0.25.
                v /= A;
            }
            double start, stop;
            if (v > 0.0) {
                start = up;
                stop = up += v;
            } else {
                start = down;
                stop = down += v;
            }
            // Both ends are mapped separately because valueToY clamps to the range: a segment that
            // crosses a fixed limit is cut there, and one wholly outside gets no height.
            const double y1 = valueToY(plot, start);
            const double y2 = valueToY(plot, stop);
            // Which end is higher on screen depends on the sign and on invertYAxis, hence the
            // minimum and the absolute difference.
            const QRectF rect(left, std::min(y1, y2), barWidth, std::abs(y2 - y1));
            painter.setPen(Qt::NoPen);
            painter.setBrush(stackColor(g, j));
            painter.drawRect(rect);
            painter.setPen(linePen(outlineColor, 0.6));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            // The hit keeps the raw indices g and j, not the position on screen, so that the tool
            // tip can look up the item in groupData. Its total is P + |N| in Percent mode and P +
            // N otherwise: 8 or 4 for items 6 and -2.
            segmentHits.append(SegmentHit{rect, g, j, valueMode == Percent ? A : P + N});
        }
    }
    painter.restore();
}

QList<StackedBarChartWidget::GroupedBar> StackedBarChartWidget::groupedBars(const QRectF &plot) const
{
    QList<GroupedBar> bars;
    const QList<int> shown = visibleGroupIndices();
    if (shown.isEmpty())
        return bars;
    const double slot = plot.width() / shown.size();
    const double clusterWidth = 0.78 * slot;
    // The group with the most visible items sets the bar width for all groups, so a shorter group
    // leaves free room at its right. A slot of 100 with 3 items gives a cluster of 78, item slots
    // of 26 and bars of 21.32.
    const int m = maxVisibleItemCount();
    const double itemSlot = clusterWidth / (m < 2 ? 1 : m);
    const double barWidth = 0.82 * itemSlot;
    for (int k = 0; k < shown.size(); ++k) {
        const int g = shown[k];
        const double clusterLeft = plot.left() + k * slot + (slot - clusterWidth) / 2;
        const double A = groupAbsoluteTotal(g);
        const QList<StackItem> &items = groupData[g].items;
        // Here j counts places in the cluster and i indexes the item list. They part at the first
        // hidden item, which takes no place.
        int j = 0;
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i].visible)
                continue;
            double v = items[i].value;
            if (valueMode == Percent) {
                // A is the same for the whole group, so a group without a positive absolute total
                // yields no bars at all in Percent mode.
                if (!(A > 0.0))
                    continue;
                v /= A;
            }
            // The place is still counted, so the following bars stay where they would stand if
            // this value could be drawn.
            if (!std::isfinite(v)) {
                ++j;
                continue;
            }
            bars.append(GroupedBar{g, i, v, A, clusterLeft + j * itemSlot + (itemSlot - barWidth) / 2, barWidth});
            ++j;
        }
    }
    return bars;
}

void StackedBarChartWidget::paintGroupedBars(QPainter &painter, const QRectF &plot)
{
    if (visibleGroupIndices().isEmpty() || effectiveMin() >= effectiveMax())
        return;
    // Bars grow from zero. If a fixed range leaves zero out, the clamping in valueToY moves this
    // base to the nearer end of the range.
    const double y0 = valueToY(plot, 0.0);
    painter.save();
    painter.setPen(linePen(outlineColor, 0.6));
    for (const GroupedBar &bar : groupedBars(plot)) {
        const double yv = valueToY(plot, bar.value);
        const QRectF rect(bar.left, std::min(yv, y0), bar.width, std::abs(yv - y0));
        painter.setBrush(stackColor(bar.group, bar.item));
        painter.drawRect(rect);
        segmentHits.append(SegmentHit{rect, bar.group, bar.item, bar.total});
    }
    painter.restore();
}

// The position is the place among the visible groups and gives x, while group is the index in
// groupData and gives the height. The caller must pass a matching pair. A position out of range
// returns the origin, which also covers the case of no visible groups.
QPointF StackedBarChartWidget::groupTopPoint(const QRectF &plot, int position, int group) const
{
    const QList<int> shown = visibleGroupIndices();
    if (position < 0 || position >= shown.size())
        return QPointF(0, 0);
    const double slot = plot.width() / shown.size();
    double t = 0.0;
    if (chartMode == Grouped) {
        // This value is already a fraction in Percent mode, unlike the positive total below, which
        // still has to be divided.
        t = groupMaxItemValue(group);
    } else {
        // The top is the end of the positive stack, so a group with negative items alone has its
        // top at zero.
        t = groupPositiveTotal(group);
        if (valueMode == Percent) {
            const double A = groupAbsoluteTotal(group);
            t = A > 0.0 ? t / A : 0.0;
        }
    }
    return QPointF(plot.left() + position * slot + slot / 2, valueToY(plot, t));
}

void StackedBarChartWidget::paintGroupLabels(QPainter &painter, const QRectF &plot) const
{
    const QList<int> shown = visibleGroupIndices();
    if (shown.isEmpty())
        return;
    const double slot = plot.width() / shown.size();
    painter.save();
    painter.setFont(fonts().tick);
    painter.setPen(textColor);
    for (int k = 0; k < shown.size(); ++k) {
        const QString &name = groupData[shown[k]].name;
        const QPointF top = groupTopPoint(plot, k, shown[k]);
        switch (xLabelMode) {
        case BottomVertical:
            painter.save();
            painter.translate(plot.left() + k * slot + slot / 2, plot.bottom() + 8);
            // After this turn the local x axis points up the screen. The box from -70 to 0
            // therefore hangs below the plot, and right alignment puts the end of the name next to
            // the axis.
            painter.rotate(-90);
            painter.drawText(QRectF(-70, -8, 70, 16), Qt::AlignRight | Qt::AlignVCenter, name);
            painter.restore();
            break;
        case TopHorizontal:
            painter.drawText(QRectF(top.x() - slot / 2, top.y() - 25, slot, 20),
                             Qt::AlignHCenter | Qt::AlignBottom, name);
            break;
        case TopVertical:
            painter.save();
            painter.translate(top.x(), top.y() - 8);
            painter.rotate(-90);
            // With the same turn, a box from 0 to 70 rises from a point 8 pixels above the bar,
            // and left alignment starts the name there.
            painter.drawText(QRectF(0, -8, 70, 16), Qt::AlignLeft | Qt::AlignVCenter, name);
            painter.restore();
            break;
        default:
            painter.drawText(QRectF(plot.left() + k * slot, plot.bottom() + 5, slot, 44),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
            break;
        }
    }
    painter.restore();
}

void StackedBarChartWidget::paintValueLabels(QPainter &painter, const QRectF &plot) const
{
    const QList<int> shown = visibleGroupIndices();
    if (shown.isEmpty())
        return;
    const double slot = plot.width() / shown.size();
    painter.save();
    painter.setPen(textColor);
    // The other paint steps restore the painter they were given, so this measures the font that
    // the labels are then drawn with.
    const QFontMetrics fm(painter.font());
    // The room a label takes up vertically is its text width once it is turned, and its line
    // height otherwise.
    const auto extent = [&](const QString &text) {
        return valueLabelsVertical ? fm.horizontalAdvance(text) : fm.height();
    };

    if (chartMode != Grouped) {
        for (int k = 0; k < shown.size(); ++k) {
            const int g = shown[k];
            const double P = groupPositiveTotal(g);
            const double N = groupNegativeTotal(g);
            const double A = P + std::abs(N);
            const QString text = valueMode == Percent ? QStringLiteral("100%")
                                                      : QStringLiteral("Total %1").arg(formatValue(P + N));
            // The label goes to the end of the positive stack, or to the end of the negative one
            // if nothing is positive.
            double t = P > 0.0 ? P : N;
            if (valueMode == Percent)
                t = A > 0.0 ? t / A : 0.0;
            const double E = extent(text);
            const QPointF top = groupTopPoint(plot, k, g);
            // The label's centre is put half its extent plus 4 pixels beyond the bar end; the
            // final 8 is half the box height of 16. An extent of 20 puts the centre 14 pixels
            // away. Only x comes from groupTopPoint, as its y ignores negative stacks.
            const double yt = t >= 0.0 ? valueToY(plot, t) - (E / 2 + 4) - 8
                                       : valueToY(plot, t) + (E / 2 + 4) - 8;
            drawValueLabelText(painter, QRectF(top.x() - slot / 2, yt, slot, 16),
                               Qt::AlignHCenter | (t >= 0.0 ? Qt::AlignBottom : Qt::AlignTop), text);
        }
        painter.restore();
        return;
    }

    const double H = fm.height();
    // Asking groupedBars again with the same plot gives the same places as the painted bars, so
    // each label stands at its own bar.
    for (const GroupedBar &bar : groupedBars(plot)) {
        const double u = bar.value;
        const QString text = valueMode == Percent
                                 ? QString::number(u * 100.0, 'f', 1) + QLatin1Char('%')
                                 : formatValue(groupData[bar.group].items[bar.item].value);
        const double E = extent(text);
        const double y = u >= 0.0 ? valueToY(plot, u) - (E / 2 + 4) - H / 2
                                  : valueToY(plot, u) + (E / 2 + 4) - H / 2;
        // The box reaches 20 pixels past the bar on both sides, which leaves room for a text wider
        // than a narrow bar.
        drawValueLabelText(painter, QRectF(bar.left - 20, y, bar.width + 40, H),
                           Qt::AlignHCenter | (u >= 0.0 ? Qt::AlignBottom : Qt::AlignTop), text);
    }
    painter.restore();
}

void StackedBarChartWidget::drawValueLabelText(QPainter &painter, const QRectF &rect, int flags,
                                               const QString &text) const
{
    if (!valueLabelsVertical) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QFontMetrics fm(painter.font());
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    painter.save();
    // Turned text is centred on the rectangle and the flags are not used. A new box is measured
    // from the text because the given one has its width and height laid out for horizontal text.
    painter.translate(rect.center());
    painter.rotate(-90);
    painter.drawText(QRectF(-(w + 8) / 2, -(h + 4) / 2, w + 8, h + 4), Qt::AlignCenter, text);
    painter.restore();
}

QString StackedBarChartWidget::tooltipTextForSegment(const SegmentHit &hit) const
{
    if (!validItem(hit.groupIndex, hit.itemIndex))
        return QString();
    const BarGroup &group = groupData[hit.groupIndex];
    const StackItem &item = group.items[hit.itemIndex];
    QString itemName = item.name;
    // With shared items the first group names the item at each index. A group with more items than
    // the first falls back on its own names.
    if (legendMode == SharedItems && hit.itemIndex < groupData.first().items.size())
        itemName = groupData.first().items[hit.itemIndex].name;
    // The fraction uses the signed value, so 6 of a total of 8 gives 75.00 and -2 gives -25.00. A
    // total of zero or less shows 0.00.
    const double fraction = hit.groupTotal > 0.0 ? item.value * 100.0 / hit.groupTotal : 0.0;
    // Passing all four texts to one arg call replaces the markers in a single pass, so a name that
    // contains something like %3 is left as it is.
    return QStringLiteral("%1\n%2\nValue: %3\nFraction: %4%")
        .arg(group.name, itemName, formatValue(item.value), QString::number(fraction, 'f', 2));
}

void StackedBarChartWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!hoverEnabled) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    for (const SegmentHit &hit : segmentHits) {
        // The first hit that holds the pointer wins. Its rectangle goes along to showText, so the
        // tip closes once the pointer leaves the segment.
        if (hit.rect.contains(event->position())) {
            QToolTip::showText(event->globalPosition().toPoint(), tooltipTextForSegment(hit), this,
                               hit.rect.toRect());
            return;
        }
    }
    // An empty text hides a tip that is still showing.
    QToolTip::showText(event->globalPosition().toPoint(), QString());
    QWidget::mouseMoveEvent(event);
}

void StackedBarChartWidget::leaveEvent(QEvent *event)
{
    QToolTip::showText(QPoint(), QString());
    QWidget::leaveEvent(event);
}
