/*
 * Divides a chart's bounds into rectangles for title, subtitle, footer, legend, plot and axis
 * titles, without drawing anything. The working area x0, y0, W, H starts inside the outer margins;
 * the header then takes from its top and the footer from its bottom, and the legend widens the
 * right plot margin. The order matters, because each step measures against what the previous ones
 * left. Texts are measured by measuredHorizontalTextRect(), and elements that are floating or
 * reserve no space get a rectangle but do not shrink the plot.
 */
#include "PlotLayoutEngine.h"

#include <QFontMetricsF>

#include <algorithm>

// The result is as wide as the permitted width, not as the text, so alignment has room to work.
// Its height is the measured one, but at least one line. Empty text or no room gives an empty
// rectangle and clipped stays false.
QRectF PlotLayoutEngine::measuredHorizontalTextRect(const QString &text, const QFont &font,
                                                    const QRectF &available,
                                                    const PlotTextPlacement &placement,
                                                    bool *clipped)
{
    if (clipped)
        *clipped = false;
    if (text.isEmpty() || available.width() <= 0.0 || available.height() <= 0.0)
        return QRectF(0, 0, 0, 0);

    // A maximum width of zero or less means no limit, and one beyond the available width has no
    // effect.
    const double w = (placement.maximumWidth > 0.0 && placement.maximumWidth < available.width())
                         ? placement.maximumWidth
                         : available.width();
    const bool wrap = placement.wordWrap || placement.wrapMode == 1;
    const int flags = placement.alignment | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QFontMetricsF fm(font);
    const QRectF measured =
        fm.boundingRect(QRectF(available.x(), available.y(), w, available.height()), flags, text);
    // Compares the text's unwrapped length, with half a pixel of tolerance for rounding: 200.4 in
    // a width of 200 does not count as clipped.
    if (clipped)
        *clipped = fm.horizontalAdvance(text) > w + 0.5;
    return QRectF(available.x() + placement.offsetX, available.y() + placement.offsetY, w,
                  std::max(measured.height(), fm.height()));
}

PlotLayoutResult PlotLayoutEngine::calculate(const PlotLayoutRequest &request)
{
    const PlotLayoutConfiguration &c = request.configuration;
    PlotLayoutResult r;
    r.bounds = request.bounds;

    // Content area inside the outer margins.
    const double x0 = request.bounds.x() + c.marginLeft;
    double y0 = request.bounds.y() + c.marginTop;
    const double W = request.bounds.width() - c.marginRight - c.marginLeft;
    double H = request.bounds.height() - c.marginBottom - c.marginTop;

    // Header: title, then subtitle, stacked from the inset corner.
    const double hx = x0 + c.headerInsetX;
    const double hw = std::max(x0 + W - hx, 0.0);
    double cursor = y0 + c.headerInsetY;
    double headerBottom = y0;
    bool reserved = false;
    // Floating wins over reserveSpace.
    const auto reserves = [](const PlotTextPlacement &p) { return p.reserveSpace && !p.floating; };

    if (!request.title.isEmpty()) {
        cursor += c.titlePlacement.spaceBefore;
        r.titleRect = measuredHorizontalTextRect(
            request.title, request.titleFont, QRectF(hx, cursor, hw, std::max(y0 + H - cursor, 0.0)),
            c.titlePlacement, &r.titleClipped);
        // With y0 = 10, an inset of 4 and spaceBefore 2, the title starts at 16; 20 high and with
        // spaceAfter 6, it moves headerBottom and the cursor to 42. A title that reserves nothing
        // leaves the cursor at 16, so the subtitle may overlap it.
        if (reserves(c.titlePlacement)) {
            headerBottom = r.titleRect.bottom() + c.titlePlacement.spaceAfter;
            cursor = headerBottom;
            reserved = true;
        }
    }
    if (!request.subtitle.isEmpty()) {
        cursor += c.subtitlePlacement.spaceBefore;
        r.subtitleRect = measuredHorizontalTextRect(
            request.subtitle, request.subtitleFont,
            QRectF(hx, cursor, hw, std::max(y0 + H - cursor, 0.0)), c.subtitlePlacement,
            &r.subtitleClipped);
        if (reserves(c.subtitlePlacement)) {
            headerBottom = r.subtitleRect.bottom() + c.subtitlePlacement.spaceAfter;
            reserved = true;
        }
    }
    if (reserved) {
        // Capped at the content's bottom, so a tall header can use up the height but not drive it
        // below zero. In the title example, d is 32.
        const double d = std::min(headerBottom, y0 + H) - y0;
        y0 += d;
        H -= d;
    }

    // Footer along the content's bottom, full width.
    if (!request.footer.isEmpty()) {
        // The footer reserves one line of its font plus its spacing.
        const double F = QFontMetricsF(request.footerFont).height() + c.footerPlacement.spaceBefore +
                         c.footerPlacement.spaceAfter;
        r.footerRect = measuredHorizontalTextRect(request.footer, request.footerFont,
                                                  QRectF(x0, y0 + H - F, W, F), c.footerPlacement,
                                                  &r.footerClipped);
        if (reserves(c.footerPlacement))
            H = std::max(y0 + H - F, y0) - y0;
    }

    r.contentRect = QRectF(x0, y0, W, H);

    // Legend column on the right of the content.
    double extraRight = 0.0;
    if (request.showLegend && c.legendWidth > 0.0) {
        // Computed after header and footer have been taken off, so the legend spans only the
        // remaining height. The offsets shift it without changing the reserved width.
        r.legendRect = QRectF(x0 + W - c.legendWidth + c.legendPlacement.offsetX,
                              y0 + c.legendPlacement.offsetY, c.legendWidth, H);
        if (reserves(c.legendPlacement))
            extraRight = c.legendWidth + c.legendGap;
    }

    // Plot margins, squeezed in proportion when they do not leave 2 pixels.
    const double nearX = std::max(c.plotMarginLeft, 0.0);
    const double nearY = std::max(c.plotMarginTop, 0.0);
    const double farX = std::max(c.plotMarginRight + extraRight, 0.0);
    const double farY = std::max(c.plotMarginBottom, 0.0);
    // For size 100 with margins 120 and 76, 98 is available for 196, so the factor is 0.5: the
    // margins become 60 and 38 and leave 2 pixels. A size of 1 or less gives factor 0 when there
    // are margins.
    const auto factor = [](double size, double nearM, double farM) {
        const double available = std::max(size > 1.0 ? size - 2.0 : 0.0, 0.0);
        const double sum = nearM + farM;
        return (available < sum && sum > 0.0) ? available / sum : 1.0;
    };
    const double fx = factor(W, nearX, farX);
    const double fy = factor(H, nearY, farY);
    r.plotRect = QRectF(x0 + nearX * fx, y0 + nearY * fy, W - farX * fx - nearX * fx,
                        H - farY * fy - nearY * fy);

    const double pw = r.plotRect.width();
    const double ph = r.plotRect.height();
    // The fallback is a 1 by 1 rectangle at the content's centre, so later divisions by the plot
    // size do not meet zero. The negated test catches NaN as well.
    if (!(pw >= 1.0 && pw > 0.0 && ph >= 1.0 && ph > 0.0))
        r.plotRect = QRectF(x0 + W / 2.0, y0 + H / 2.0, 1.0, 1.0);

    // Axis titles hang off the plot rectangle.
    if (!request.xAxisLabel.isEmpty()) {
        const QFontMetricsF fm(request.axisLabelFont);
        r.xAxisLabelRect = QRectF(r.plotRect.x() + c.xAxisLabelPlacement.offsetX,
                                  r.plotRect.bottom() + c.xAxisLabelPlacement.offsetY,
                                  r.plotRect.width(), fm.height());
        r.xAxisLabelClipped = fm.horizontalAdvance(request.xAxisLabel) > r.plotRect.width();
    }
    if (!request.yAxisLabel.isEmpty()) {
        const QFontMetricsF fm(request.axisLabelFont);
        const double h = fm.height();
        r.yAxisLabelAnchor = QPointF(r.plotRect.x() + c.yAxisLabelPlacement.offsetX,
                                     r.plotRect.y() + r.plotRect.height() / 2.0);
        // This rectangle is relative to the anchor and lies along the turned text, so its width is
        // the plot's height. It suits a painter moved to the anchor and rotated by a quarter turn:
        // a plot 200 high with a 16 pixel font and no offset gives (-100, -8, 200, 16).
        r.yAxisLabelRect = QRectF(-r.plotRect.height() / 2.0, c.yAxisLabelPlacement.offsetY - h / 2.0,
                                  r.plotRect.height(), h);
        // Turned text runs along the plot's height, so that is the limit here.
        r.yAxisLabelClipped = fm.horizontalAdvance(request.yAxisLabel) > r.plotRect.height();
    }
    return r;
}
