#pragma once
// A radar (starfish) chart painted with QPainter: series of values over axes that radiate from
// one centre, drawn as polygons, arms or bars. Each axis maps its values to a radius by one of
// three scale modes, which a freeze can pin. Values that are not finite (a logarithm of zero
// or of a negative value) take no part in a range, sit at the centre and are never hit.

#include "PlotAxis.h"
#include "PlotLayoutEngine.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

class QPainter;
class QTextLayout;

class RadarChartWidget : public QWidget
{
    Q_OBJECT

public:
    enum ChartStyle { RadarPolygon = 0, StarfishArms = 1, StarfishBars = 2 };
    Q_ENUM(ChartStyle)
    enum ScaleMode { AutoMax = 0, FixedMax = 1, Unscaled = 2 };
    Q_ENUM(ScaleMode)

    // One variable.
    struct Axis {
        QString label;        // empty shows "Axis <n>"
        double min = 0.0;     // fallback extent when no visible series has a value here
        double max = 1.0;
        bool enabled = true;  // drawn and scaled
    };

    // One set of values; value i belongs to axis i, values beyond the axes are ignored.
    struct Series {
        QString name;               // empty shows "Series <n>"
        QStringList axisLabels;     // carried only
        QList<double> values;
        QColor color = Qt::black;   // outline, markers, swatch border
        QColor fillColor = QColor(0, 0, 0, 40); // invalid: color at alpha 70
        double penWidth = 2.0;
        bool visible = true;
    };

    // One entry of the hit cache.
    struct HoverInfo {
        int seriesIndex = 0;
        int axisIndex = 0;
        QPointF position; // widget coordinates of the series' point on the axis
        double value = 0.0;
    };

    struct Theme {
        QColor background = Qt::white;         // on-screen background
        QColor gridColor = QColor(0, 0, 0, 60); // rings and the dashed zero line
        QColor auxColor = QColor(0, 0, 0, 25); // carried only
        QColor axisColor = QColor(0, 0, 0, 90); // spokes and the centre dot
        QColor textColor = Qt::black;          // axis labels; fallback of the other texts
        QFont axisLabelFont;
        QFont legendFont;
        QFont titleFont;
        QFont subtitleFont;
        QColor legendTextColor = Qt::black;
        QColor titleColor = Qt::black;
        QColor subtitleColor = QColor(0, 0, 0, 150);
        double gridWidth = 1.5;
        double auxWidth = 1.0;                 // carried only
        double axisWidth = 1.2;
        bool gradientFill = true;              // arms fade towards the centre
        double fillAlpha = 0.85;               // opacity of arm and bar fills, used within 0..1
    };

    explicit RadarChartWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Model.
    void clear();
    void setAxes(const QList<Axis> &axes);
    int addSeries(const Series &series);
    void setAxisEnabled(int index, bool enabled);
    void setSeriesVisible(int index, bool visible);
    const QList<Axis> &axes() const { return axisList; }
    const QList<Series> &series() const { return seriesList; }

    // Options.
    void setTitle(const QString &text);
    void setSubtitle(const QString &text);
    const QString &titleText() const { return title; }
    const QString &subtitleText() const { return subtitle; }
    void setChartStyle(ChartStyle style);
    ChartStyle chartStyle() const { return style; }
    void setScaleMode(ScaleMode mode);
    ScaleMode scaleMode() const { return mode; }
    void setFixedMax(double value);
    double fixedMax() const { return fixedMaximum; }
    void setRingCount(int count);
    int ringCount() const { return ringTotal; }
    void setShowMinorRings(bool on);
    void setMinorRingsPerMajor(int count);
    void setShowAxisLabels(bool on);
    void setShowLegend(bool on);
    bool legendShown() const { return showLegend; }
    void setTheme(const Theme &theme);
    const Theme &theme() const { return themeValue; }
    void setLayoutConfiguration(const PlotLayoutConfiguration &configuration);
    const PlotLayoutConfiguration &layoutConfiguration() const { return layoutConfig; }

    // Scale.
    void freezeCurrentScale();
    void unfreezeScale();
    bool isFrozen() const { return frozen; }
    // Fraction of the radius at which value lies on axis index, in 0..1.
    double normalizedValue(int index, double value) const;
    double effectiveMinForAxis(int index) const;
    double effectiveMaxForAxis(int index) const;
    double computeAutoMax() const;
    void invalidateAutoMaxCache();

    // Axis records, exchanged with code that speaks PlotAxis.
    void setRadialAxis(const PlotAxis &axis);
    PlotAxis radialAxis() const;
    void setAngularAxis(const PlotAxis &axis);

    // Layout.
    PlotLayoutResult calculateLayout(const QRectF &rect) const;
    QRectF legendRect(const QRectF &rect) const;
    QRectF chartRect() const;

    // Hover.
    QList<HoverInfo> hitTestAll(const QPointF &position) const;
    HoverInfo hitTest(const QPointF &position, bool *found) const;
    bool hitCacheIsValid() const { return hitCacheValid; }
    QString tooltipText(const QList<HoverInfo> &hits) const;

public slots:
    void setChartStyle(int styleEnumValue);
    void setRingCountSlot(int rings);
    void setFixedMaxSlot(double maxValue);
    void setLegendTextMaxWidth(double width);

signals:
    void chartStyleChanged(RadarChartWidget::ChartStyle style);
    void axesChanged();
    void seriesChanged();
    void scaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintPointLabels(QPainter &painter, const QRectF &plot, const Series &series, int index) const;

private:
    // Lower and upper end of one axis, and whether any value was found for it.
    struct Range {
        double lo = 0.0;
        double hi = 0.0;
        bool found = false;
    };

    bool hasValue(const Series &s, int axis) const;
    bool axisExtent(int axis, double &lo, double &hi) const;
    bool sharedExtent(double &lo, double &hi) const;
    Range axisRange(int axis) const;
    QList<Range> axisRanges() const;
    static double normalizedIn(const Range &range, double value);
    static void applyLowerPadding(double &lo, double hi);
    void staleHits();
    // Drops the kept picture and schedules a paint: every change of what is drawn goes here.
    void changed();
    bool pictureCacheable(const QPainter &painter) const;
    void paintChart(QPainter &painter, const QRectF &plot, const QList<Range> &ranges) const;

    QFont titleFontResolved() const;
    QFont subtitleFontResolved() const;
    bool rasterExport() const;
    static QPointF pointOnCircle(const QPointF &centre, double radius, double angle);
    double axisAngle(int axis) const;
    QList<QPointF> buildRadarPoints(const QRectF &plot, const QList<Range> &ranges,
                                    const Series &s) const;
    QColor baseFill(const Series &s) const;

    void paintTitleBlock(QPainter &painter, const QRectF &rect) const;
    void paintLegend(QPainter &painter, const QRectF &rect) const;
    void paintRings(QPainter &painter, const QRectF &plot, const QList<Range> &ranges) const;
    void paintMinorRings(QPainter &painter, const QRectF &plot) const;
    void paintSpokes(QPainter &painter, const QRectF &plot) const;
    void paintSeriesRadar(QPainter &painter, const QList<QPointF> &points, const Series &s) const;
    void paintSeriesStarfish(QPainter &painter, const QRectF &plot, const QList<Range> &ranges,
                             const Series &s) const;
    void paintStarfishBars(QPainter &painter, const QRectF &plot, const QList<Range> &ranges) const;
    void paintMarkers(QPainter &painter, const QList<QPointF> &points, const Series &s) const;
    void paintAxisLabels(QPainter &painter, const QRectF &plot) const;
    void rebuildHitCache(const QRectF &plot, const QList<Range> &ranges) const;

    QList<Axis> axisList;
    QList<Series> seriesList;
    ChartStyle style = StarfishArms;
    ScaleMode mode = AutoMax;
    double fixedMaximum = 1.0;
    int ringTotal = 5;
    bool showMinorRings = false;
    int minorRingsPerMajor = 1;
    bool showAxisLabels = true;
    bool showLegend = true;
    bool showPointLabels = false;
    QString title;
    QString subtitle;
    Theme themeValue;
    QFont baseFont;
    PlotLayoutConfiguration layoutConfig;
    double legendWidth = 140.0;
    double legendTextMaxWidth = 130.0;
    PlotAxis angularAxis;

    static constexpr double markerRadius = 3.0;
    static constexpr double centerDotRadius = 3.0;
    static constexpr double legendSwatchSize = 12.0;
    static constexpr double legendItemSpacing = 8.0;
    static constexpr double hitRadius = 16.0;

    mutable QList<HoverInfo> hitCache;
    mutable bool hitCacheValid = false;
    mutable QRectF hitCacheRect;
    mutable double autoMaxCache = -1.0;
    // The last on-screen picture: a repaint with nothing changed copies it.
    QImage picture;

    bool frozen = false;
    bool frozenGlobalValid = false;
    double frozenGlobalMin = 0.0;
    double frozenGlobalMax = 1.0;
    QList<double> frozenMins;
    QList<double> frozenMaxs;
};
