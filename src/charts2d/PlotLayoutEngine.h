#pragma once
// The layout every two-dimensional chart shares: margins, header texts, footer, legend column
// and plot area, computed from one request on each paint.

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

// How one text block of a chart is placed.
struct PlotTextPlacement {
    qint32 alignment = Qt::AlignCenter; // used when measuring and drawing
    double offsetX = 0.0;               // added to the placed rectangle's x
    double offsetY = 0.0;               // added to the placed rectangle's y
    double spaceBefore = 0.0;           // above a title, subtitle or footer
    double spaceAfter = 6.0;            // below a title or subtitle; part of the footer's height
    bool reserveSpace = true;           // the block pushes the remaining content away
    bool floating = false;              // takes no space even when reserveSpace is set
    bool reservedFlag = false;          // carried only
    bool wordWrap = false;              // measure word-wrapped
    double rotation = 0.0;              // degrees; the y-axis title is drawn turned by it
    double maximumWidth = 0.0;          // width limit; 0 or less means none
    qint32 wrapMode = 0;                // 1 also measures word-wrapped
};

// The layout parameters one chart keeps.
struct PlotLayoutConfiguration {
    double marginLeft = 14.0;
    double marginTop = 14.0;
    double marginRight = 14.0;
    double marginBottom = 14.0;
    PlotTextPlacement titlePlacement;
    PlotTextPlacement subtitlePlacement;
    PlotTextPlacement xAxisLabelPlacement;
    PlotTextPlacement yAxisLabelPlacement;
    PlotTextPlacement legendPlacement;
    PlotTextPlacement footerPlacement;
    double headerInsetX = 6.0;
    double headerInsetY = 2.0;
    double plotMarginLeft = 0.0;
    double plotMarginRight = 0.0;
    double plotMarginTop = 0.0;
    double plotMarginBottom = 0.0;
    double legendWidth = 180.0;
    double legendGap = 0.0;
};

struct PlotLayoutRequest {
    QRectF bounds;
    PlotLayoutConfiguration configuration;
    QString title;
    QString subtitle;
    QString xAxisLabel;
    QString yAxisLabel;
    QString footer;
    QFont titleFont;
    QFont subtitleFont;
    QFont axisLabelFont; // both axis titles
    QFont footerFont;
    bool showLegend = false;
};

// Rectangles are zero when their text is empty or the legend hidden.
struct PlotLayoutResult {
    QRectF bounds;
    QRectF contentRect;    // what the margins, header and footer leave to plot and legend
    QRectF plotRect;       // the data area, never smaller than 1 x 1
    QRectF titleRect;
    QRectF subtitleRect;
    QRectF xAxisLabelRect;
    QRectF yAxisLabelRect; // in the rotated frame whose origin is yAxisLabelAnchor
    QRectF legendRect;
    QRectF footerRect;
    QPointF yAxisLabelAnchor;
    bool titleClipped = false;
    bool subtitleClipped = false;
    bool xAxisLabelClipped = false;
    bool yAxisLabelClipped = false;
    bool footerClipped = false;
};

class PlotLayoutEngine
{
public:
    static PlotLayoutResult calculate(const PlotLayoutRequest &request);
    // The rectangle of one text block inside available; *clipped tells whether its single-line
    // advance exceeds the width it was given.
    static QRectF measuredHorizontalTextRect(const QString &text, const QFont &font,
                                             const QRectF &available,
                                             const PlotTextPlacement &placement,
                                             bool *clipped = nullptr);
};
