/*
 * Paints slice contours from public fields that the owner sets directly. Writing those fields
 * repaints nothing, and neither does setBounds, so the owner calls update afterwards. Each paint
 * asks plotRanges for the data window, draws frame, grid, numbers, title and labels, and draws the
 * contours last, on top. The same data window places the end numbers and the curves, so the two
 * agree.
 */
#include "GraphSliceCanvas.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

GraphSliceCanvas::GraphSliceCanvas(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(420, 360);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GraphSliceCanvas::setBounds(double hMin, double hMax, double vMin, double vMax)
{
    horizontalMin = hMin;
    horizontalMax = hMax;
    verticalMin = vMin;
    verticalMax = vMax;
    // Bounds that fail this test stay stored, but plotRanges then falls back to the extent of the
    // contours.
    boundsValid = std::isfinite(hMin) && std::isfinite(hMax) && std::isfinite(vMin) &&
                  std::isfinite(vMax) && hMin < hMax && vMin < vMax;
}

QString GraphSliceCanvas::numberText(double value)
{
    return QLocale().toString(value, 'g', 6);
}

QRectF GraphSliceCanvas::plotRanges() const
{
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (boundsValid) {
        u0 = horizontalMin;
        u1 = horizontalMax;
        v0 = verticalMin;
        v1 = verticalMax;
    } else {
        bool any = false;
        for (const GraphSliceContour &c : contours)
            for (const QPointF &p : c.points) {
                if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                    continue;
                // The first finite point replaces the 0..1 defaults; later points widen the range.
                u0 = any ? std::min(u0, p.x()) : p.x();
                u1 = any ? std::max(u1, p.x()) : p.x();
                v0 = any ? std::min(v0, p.y()) : p.y();
                v1 = any ? std::max(v1, p.y()) : p.y();
                any = true;
            }
        // An extent without width or height would make paintEvent divide by zero, so both axes
        // return to 0..1.
        if (!any || !(u0 < u1) || !(v0 < v1)) {
            u0 = v0 = 0;
            u1 = v1 = 1;
        }
    }
    // The margin keeps curves off the frame: 0..10 becomes -0.4..10.4.
    const double du = (u1 - u0) * 0.04, dv = (v1 - v0) * 0.04;
    return QRectF(QPointF(u0 - du, v0 - dv), QPointF(u1 + du, v1 + dv));
}

void GraphSliceCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Base));

    const int W = width(), H = height();
    // Leaves 72 pixels at the left, 24 at the right, 48 above and 62 below for the texts: a 420 by
    // 360 widget gets an area of 324 by 250. The max calls keep the area at least one pixel in
    // each direction.
    const QRectF area(72, 48, std::max(W, 97) - 96, std::max(H, 111) - 110);
    const QRectF range = plotRanges();

    p.setPen(QPen(palette().color(QPalette::Text), 1));
    p.drawRect(area);

    if (showGrid) {
        QPen grid(palette().color(QPalette::Mid), 0.8, Qt::DashLine);
        p.setPen(grid);
        // Starts at 1 and stops before the count, since the frame already draws the outer lines: 5
        // divisions give 4 lines, 1 gives none.
        for (int i = 1; i < horizontalDivisions; ++i) {
            const double x = area.left() + (double(i) / horizontalDivisions) * area.width();
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
        for (int i = 1; i < verticalDivisions; ++i) {
            const double y = area.top() + (double(i) / verticalDivisions) * area.height();
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
    }

    QFont numbers = font();
    numbers.setPointSize(numberFontSize);
    p.setFont(numbers);
    p.setPen(palette().color(QPalette::Text));
    const double left = area.left(), top = area.top(), w = area.width(), h = area.height();
    p.drawText(QRectF(left - 40, top + h + 6, 80, 20), Qt::AlignLeft | Qt::AlignTop,
               numberText(range.left()));
    p.drawText(QRectF(left + w - 40, top + h + 6, 80, 20), Qt::AlignRight | Qt::AlignTop,
               numberText(range.right()));
    // The range's top holds the smallest vertical value, because QRectF grows downwards, so it is
    // written at the lower end of the axis.
    p.drawText(QRectF(2, top + h - 10, 62, 20), Qt::AlignRight | Qt::AlignVCenter,
               numberText(range.top()));
    p.drawText(QRectF(2, top - 10, 62, 20), Qt::AlignRight | Qt::AlignVCenter,
               numberText(range.bottom()));

    if (showTitle) {
        QFont bold = font();
        bold.setBold(true);
        bold.setPointSize(titleFontSize);
        p.setFont(bold);
        const QString shown = title.trimmed().isEmpty() ? tr("Plane View") : title.trimmed();
        p.drawText(QRectF(left, 4, w, 24), Qt::AlignCenter, shown);
        QFont small = font();
        // The slice line is 2 points smaller than the title but at least 7: a title of 12 gives
        // 10, one of 8 gives 7.
        small.setPointSize(titleFontSize < 10 ? 7 : titleFontSize - 2);
        p.setFont(small);
        p.drawText(QRectF(left, 26, w, 20), Qt::AlignCenter,
                   tr("%1 = %2").arg(sliceAxisLabel, numberText(slicePosition)));
    }

    if (showAxisLabels) {
        QFont labels = font();
        labels.setPointSize(axisLabelFontSize);
        p.setFont(labels);
        p.drawText(QRectF(left, H - 34, w, 24), Qt::AlignCenter, horizontalLabel);
        p.save();
        // Moves the origin to the middle of the left edge before turning, so the text is centred
        // on the axis and reads upwards. The rectangle's width is therefore the plot height, and
        // restore undoes the turn before the contours are drawn.
        p.translate(18, top + h / 2);
        p.rotate(-90);
        p.drawText(QRectF(-h / 2, -12, h, 24), Qt::AlignCenter, verticalLabel);
        p.restore();
    }

    const double du = range.width(), dv = range.height();
    for (const GraphSliceContour &c : std::as_const(contours)) {
        if (c.points.size() < 2)
            continue;
        QPen pen(c.color.isValid() ? c.color : palette().color(QPalette::Highlight), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath path;
        for (qsizetype i = 0; i < c.points.size(); ++i) {
            // Maps data to pixels linearly and flips the vertical, as widget y grows downwards.
            // With a range of -0.4..10.4 and a height of 250, the value 5 lies 125 pixels above
            // the bottom.
            const QPointF at(left + (c.points[i].x() - range.left()) / du * w,
                             top + h - (c.points[i].y() - range.top()) / dv * h);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        p.drawPath(path);
    }
}
