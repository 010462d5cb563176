#pragma once
// An x-y scatter chart painted with QPainter: named series of points, automatic or fixed
// ranges rounded to nice steps, grid, legend, optional connecting lines and a hover tool tip.
// Points with a non-finite coordinate (a logarithm of zero or of a negative value) are kept
// but never drawn, counted for a range or hit: they leave a gap.

#include "PlotAxis.h"
#include "PlotLayoutEngine.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QWidget>

class QPainter;

class ScatterPlotWidget : public QWidget
{
    Q_OBJECT

public:
    struct Series {
        QString name;                       // legend and tool tip; empty shows "Series <n>"
        bool visible = true;                // hidden series are ignored everywhere
        QColor lineColor = Qt::black;       // carried only
        QColor fillColor = QColor(0, 0, 0, 40); // carried only
        double penWidth = 2.0;              // carried only
        double pointSize = 6.0;             // marker diameter in pixels
        QColor color = Qt::black;           // marker fill, connecting line and legend swatch
    };

    struct Point {
        double x = 0.0;
        double y = 0.0;
        qint32 seriesIndex = 0; // position in the series list
    };

    // One hover cache entry.
    struct HitPoint {
        QPointF position;   // widget coordinates
        qint32 seriesIndex = 0;
        qint32 pointIndex = 0; // position in the point list
    };

    enum RangeMode { Auto = 0, Fixed = 1 };

    explicit ScatterPlotWidget(QWidget *parent = nullptr);

    // Data.
    void clear();
    int addSeries(const Series &series);
    void setSeries(int index, const Series &series);
    void setSeriesVisible(int index, bool visible);
    void setPoints(const QList<Point> &points);
    const QList<Series> &seriesList() const { return seriesData; }
    const QList<Point> &points() const { return pointData; }

    // Ranges and axes.
    void setRangeMode(RangeMode mode);
    RangeMode rangeMode() const { return mode; }
    void setXAxis(const PlotAxis &axis);
    void setYAxis(const PlotAxis &axis);
    const PlotAxis &xAxis() const { return xAxisModel; }
    const PlotAxis &yAxis() const { return yAxisModel; }
    void setFixedXRange(double minimum, double maximum);
    void setFixedYRange(double minimum, double maximum);
    void setXGridCount(int count);
    void setYGridCount(int count);
    void setRangePaddingFraction(double fraction);
    double rangePaddingFraction() const { return padding; }

    // Texts, fonts and switches.
    void setTitle(const QString &text);
    void setSubtitle(const QString &text);
    void setXAxisLabel(const QString &text);
    void setYAxisLabel(const QString &text);
    const QString &titleText() const { return title; }
    const QString &subtitleText() const { return subtitle; }
    void setTitlePointSize(int size);
    void setSubtitlePointSize(int size);
    void setAxisLabelPointSize(int size);
    void setTickLabelPointSize(int size);
    void setLegendPointSize(int size);
    const QFont &titleFont() const { return titleFontValue; }
    const QFont &subtitleFont() const { return subtitleFontValue; }
    const QFont &axisLabelFont() const { return axisLabelFontValue; }
    const QFont &tickLabelFont() const { return tickLabelFontValue; }
    const QFont &legendFont() const { return legendFontValue; }
    void setShowGrid(bool on);
    void setShowLegend(bool on);
    void setConnectPoints(bool on);
    bool connectPoints() const { return joinPoints; }

    // Layout.
    void setLayoutConfiguration(const PlotLayoutConfiguration &configuration);
    const PlotLayoutConfiguration &layoutConfiguration() const { return layoutConfig; }
    void setAutomaticMargins(bool on);
    void setMinimumMargins(double left, double top, double right, double bottom);
    void setMargins(const QMarginsF &margins);

    // Ranges over the drawable points with finite coordinates, padded and rounded.
    void computeAutoRanges(double &xMin, double &xMax, double &yMin, double &yMax) const;
    // The ranges the chart draws: automatic, or fixed per axis, an empty span widened by 1.
    void effectiveRanges(double &xMin, double &xMax, double &yMin, double &yMax) const;
    PlotLayoutResult calculateLayout(const QRectF &rect) const;
    QRectF plotRect(const QRectF &rect) const;
    QRectF legendRect(const QRectF &rect) const;
    QPointF mapToPlot(const QRectF &plot, double x, double y) const;

    // Hover: the cache of the last paint or move, the points near a position, and their text.
    void buildHitCache(const QRectF &plot) const;
    QList<HitPoint> hitTestAll(const QPointF &position) const;
    bool hitCacheIsValid() const { return hitCacheValid; }
    QString tooltipText(const QList<HitPoint> &hits) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Both axes with their effective ranges, so a paint maps every point without redoing them.
    struct Mapping {
        PlotAxis x;
        PlotAxis y;
        QRectF plot;
        QPointF map(double vx, double vy) const;
    };

    bool isDrawable(const Point &p) const;
    bool isPlottable(const Point &p) const;
    QString displayName(int seriesIndex) const;
    Mapping mapping(const QRectF &plot) const;
    // Tick intervals of an axis over its effective range, and the texts of its ticks.
    static int tickCount(const PlotAxis &axis, double lo, double hi);
    static QStringList tickTexts(const PlotAxis &axis, double lo, double hi);
    void invalidate();
    bool rasterExport() const;

    void paintTitle(QPainter &painter, const PlotLayoutResult &layout) const;
    void paintLegend(QPainter &painter, const QRectF &rect) const;
    void drawAxisLabels(QPainter &painter, const PlotLayoutResult &layout) const;
    void paintAxesAndGrid(QPainter &painter, const QRectF &plot) const;
    void paintPoints(QPainter &painter, const QRectF &plot) const;

    double legendRowSpacing = 8.0;
    double legendTextWidth = 130.0;
    bool joinPoints = false;
    QList<Series> seriesData;
    QList<Point> pointData;
    QFont titleFontValue;
    QFont subtitleFontValue;
    QFont tickLabelFontValue;
    QFont legendFontValue;
    QString title;
    QString subtitle;
    QString xAxisLabel;
    QString yAxisLabel;
    QFont axisLabelFontValue;
    RangeMode mode = Auto;
    PlotAxis xAxisModel;
    PlotAxis yAxisModel;
    bool showGrid = true;
    bool showLegend = true;
    bool hoverEnabled = true;
    double hoverRadius = 20.0;
    PlotLayoutConfiguration layoutConfig;
    bool automaticMargins = true;
    double padding = 0.05;
    mutable bool hitCacheValid = false;
    mutable QList<HitPoint> hitCache;
};
