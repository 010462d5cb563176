// Layout engine: content, header, footer, legend and plot rectangles.

#include "charts2d/PlotLayoutEngine.h"
#include "tovu_test.h"

#include <QFontMetricsF>

namespace {

// The bounds start at the origin and the other fields keep their defaults, so the numbers expected
// below follow from w, h and the default outer margin of 14 on each side.
PlotLayoutRequest request(double w, double h)
{
    PlotLayoutRequest r;
    r.bounds = QRectF(0, 0, w, h);
    return r;
}

// Text heights depend on the fonts of the machine, so the tests measure them here instead of
// writing pixel values down.
double lineHeight(const QFont &f)
{
    return QFontMetricsF(f).height();
}

} // namespace

// Each slot fills a request, passes it to the static calculate() and compares rectangles, so no
// state carries over from one test to the next.
class test_plot_layout : public QObject
{
    Q_OBJECT

private slots:
    void margins_and_legend()
    {
        PlotLayoutRequest r = request(600, 400);
        PlotLayoutResult out = PlotLayoutEngine::calculate(r);
        // 600 - 2 * 14 = 572 and 400 - 2 * 14 = 372; with no text and no legend the plot gets the
        // whole content area.
        QCOMPARE(out.contentRect, QRectF(14, 14, 572, 372));
        QCOMPARE(out.plotRect, QRectF(14, 14, 572, 372));
        QVERIFY(out.legendRect.isNull() && out.titleRect.isNull() && out.xAxisLabelRect.isNull());

        r.showLegend = true;
        out = PlotLayoutEngine::calculate(r);
        // The legend is 180 wide and ends at the right content edge: 586 - 180 = 406. The plot
        // keeps 572 - 180 = 392, with no gap between the two.
        QCOMPARE(out.legendRect, QRectF(406, 14, 180, 372));
        QCOMPARE(out.plotRect.width(), 392.0);

        // A floating legend is drawn over the plot and takes no room.
        r.configuration.legendPlacement.floating = true;
        out = PlotLayoutEngine::calculate(r);
        QCOMPARE(out.legendRect, QRectF(406, 14, 180, 372));
        QCOMPARE(out.plotRect.width(), 572.0);
    }

    void squeezed_plot_margins()
    {
        PlotLayoutRequest r = request(78, 400); // content 50 wide
        r.configuration.plotMarginLeft = 80;
        r.configuration.plotMarginRight = 6;
        r.configuration.plotMarginBottom = 26;
        const PlotLayoutResult out = PlotLayoutEngine::calculate(r);
        // The side margins ask for 80 + 6 = 86 of 50 pixels. Both are scaled by 48 / 86, which
        // keeps their proportion and leaves the plot 2 pixels wide. The bottom margin fits, so it
        // stays at 26.
        QCOMPARE(out.plotRect.x(), 14 + 80 * 48.0 / 86.0);
        QCOMPARE(out.plotRect.width(), 2.0);
        QCOMPARE(out.plotRect.height(), 372.0 - 26.0);
    }

    void header_blocks()
    {
        PlotLayoutRequest r = request(600, 400);
        r.title = QStringLiteral("Title");
        r.subtitle = QStringLiteral("Subtitle");
        r.configuration.titlePlacement.spaceBefore = 3;
        const double th = lineHeight(r.titleFont);
        const double sh = lineHeight(r.subtitleFont);

        PlotLayoutResult out = PlotLayoutEngine::calculate(r);
        // The title starts 6 to the right of the content edge, 14 + 6 = 20, and ends at that
        // area's right edge: 20 + 566 = 586.
        QCOMPARE(out.titleRect, QRectF(20, 14 + 2 + 3, 566, th));
        QCOMPARE(out.subtitleRect.y(), out.titleRect.bottom() + 6);
        QCOMPARE(out.contentRect.y(), out.subtitleRect.bottom() + 6);
        // The header takes its room from the top only; the bottom edge stays at 400 - 14 = 386.
        QCOMPARE(out.contentRect.bottom(), 386.0);

        // A title that takes no room still advances the subtitle by its space before.
        r.configuration.titlePlacement.reserveSpace = false;
        out = PlotLayoutEngine::calculate(r);
        QCOMPARE(out.subtitleRect.y(), 14 + 2 + 3.0);
        QCOMPARE(out.contentRect.y(), 14 + 2 + 3 + sh + 6);

        // Offsets move a block; a width limit narrows it.
        r.configuration.titlePlacement.reserveSpace = true;
        r.configuration.titlePlacement.offsetX = 7;
        r.configuration.titlePlacement.maximumWidth = 100;
        out = PlotLayoutEngine::calculate(r);
        // The offset moves x from 20 to 27, and the limit cuts the width from 566 to 100 without
        // touching the height.
        QCOMPARE(out.titleRect, QRectF(27, 19, 100, th));
    }

    void header_taller_than_content()
    {
        PlotLayoutRequest r = request(600, 40);
        r.title = QStringLiteral("Title");
        r.titleFont.setPointSize(40);
        const PlotLayoutResult out = PlotLayoutEngine::calculate(r);
        // Only 40 - 28 = 12 pixels lie between the margins, from y 14 to 26, less than the title
        // needs. The content height stops at zero instead of going negative, and the plot keeps 1
        // by 1 pixel, at the middle of the width and the lower edge.
        QCOMPARE(out.contentRect.height(), 0.0);
        QCOMPARE(out.plotRect.size(), QSizeF(1, 1));
        QCOMPARE(out.plotRect.topLeft(), QPointF(14 + 286, 26));
    }

    void overflow_flags()
    {
        PlotLayoutRequest r = request(600, 400);
        r.title = QStringLiteral("A fairly long chart title");
        const double advance = QFontMetricsF(r.titleFont).horizontalAdvance(r.title);
        PlotTextPlacement p;
        bool clipped = true;
        // An overshoot of up to about half a pixel is tolerated: 0.4 too narrow is not clipped,
        // 0.6 is. The flag starts as true, so the call has to write false itself.
        PlotLayoutEngine::measuredHorizontalTextRect(r.title, r.titleFont, QRectF(0, 0, advance - 0.4, 50), p, &clipped);
        QVERIFY(!clipped);
        PlotLayoutEngine::measuredHorizontalTextRect(r.title, r.titleFont, QRectF(0, 0, advance - 0.6, 50), p, &clipped);
        QVERIFY(clipped);
        // The flag is still true from the call before, so empty text must reset it as well as
        // return a null rectangle.
        QVERIFY(PlotLayoutEngine::measuredHorizontalTextRect(QString(), r.titleFont, QRectF(0, 0, 10, 10), p, &clipped).isNull());
        QVERIFY(!clipped);

        // Word wrap makes the block taller instead.
        p.wrapMode = 1;
        // At half its advance the title needs at least two lines, hence more than 1.5 line
        // heights. The flag argument may be left out.
        const QRectF wrapped = PlotLayoutEngine::measuredHorizontalTextRect(r.title, r.titleFont, QRectF(0, 0, advance / 2, 200), p);
        QVERIFY(wrapped.height() > 1.5 * lineHeight(r.titleFont));
    }

    void axis_titles_and_footer()
    {
        PlotLayoutRequest r = request(600, 400);
        r.xAxisLabel = QStringLiteral("x");
        r.yAxisLabel = QStringLiteral("y");
        r.footer = QStringLiteral("footer");
        r.configuration.plotMarginLeft = 50;
        r.configuration.xAxisLabelPlacement.offsetY = 20;
        r.configuration.yAxisLabelPlacement.offsetX = -40;
        const double ah = lineHeight(r.axisLabelFont);
        // The footer reserves 6 pixels more than its text height; the gap lies below the text,
        // since footerRect starts at the content's new bottom edge.
        const double fh = lineHeight(r.footerFont) + 6;
        const PlotLayoutResult out = PlotLayoutEngine::calculate(r);

        QCOMPARE(out.footerRect, QRectF(14, 386 - fh, 572, lineHeight(r.footerFont)));
        QCOMPARE(out.contentRect.bottom(), 386 - fh);
        const QRectF &p = out.plotRect;
        QCOMPARE(out.xAxisLabelRect, QRectF(p.x(), p.bottom() + 20, p.width(), ah));
        // The y title has an anchor halfway down the plot and a rectangle centred on its own
        // origin. That rectangle is as wide as the plot is high, because the text runs along the
        // vertical axis.
        QCOMPARE(out.yAxisLabelAnchor, QPointF(p.x() - 40, p.y() + p.height() / 2));
        QCOMPARE(out.yAxisLabelRect, QRectF(-p.height() / 2, -ah / 2, p.height(), ah));
        QVERIFY(!out.xAxisLabelClipped && !out.yAxisLabelClipped);
    }
};

TOVU_TEST_MAIN(test_plot_layout)
#include "test_plot_layout.moc"
