#pragma once
// A bar chart painted with QPainter: one position per group, its items stacked into one bar
// (positive up, negative down) or standing side by side, as plain values or as shares of the
// group's absolute total. Items with a non-finite value are left out of every total, range,
// bar and hit.

#include "PlotAxis.h"
#include "PlotLayoutEngine.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QWidget>

class QPainter;

class StackedBarChartWidget : public QWidget
{
    Q_OBJECT

public:
    enum ChartMode { Stacked = 0, Grouped = 1 };
    enum ValueMode { Absolute = 0, Percent = 1 };
    enum LegendMode { PerGroupItems = 0, SharedItems = 1 };
    enum XLabelMode { BottomHorizontal = 0, BottomVertical = 1, TopHorizontal = 2, TopVertical = 3 };

    // One segment (stacked) or bar (grouped) of a group.
    struct StackItem {
        QString name;
        double value = 0.0;
        QColor color;        // invalid: the palette colour of the item's position
        bool visible = true; // hidden items count nowhere
    };

    // One position on the X axis.
    struct BarGroup {
        QString name;
        QList<StackItem> items; // bottom to top, or left to right
        bool visible = true;
    };

    struct StackedBarPlotData {
        QList<BarGroup> groups;
        int legendMode = PerGroupItems;
        int valueMode = Absolute;
        int chartMode = Stacked;
    };

    // One drawn segment, kept for hover.
    struct SegmentHit {
        QRectF rect;
        int groupIndex = 0;      // index in the group list
        int itemIndex = 0;       // index in that group's items
        double groupTotal = 0.0; // what the tool tip's fraction divides by
    };

    explicit StackedBarChartWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Data and modes; grouped bars always go with shared items.
    void setPlotData(const StackedBarPlotData &plotData);
    void setGroups(const QList<BarGroup> &groups);
    void clearGroups();
    const QList<BarGroup> &groups() const { return groupData; }
    void setLegendMode(LegendMode mode);
    void setValueMode(ValueMode mode);
    void setChartMode(ChartMode mode);
    void setGroupVisible(int group, bool visible);
    void setStackItemVisible(int group, int item, bool visible);

    // Texts and switches.
    void setTitle(const QString &text);
    void setSubtitle(const QString &text);
    void setXAxisTitle(const QString &text);
    void setYAxisTitle(const QString &text);
    const QString &titleText() const { return title; }
    const QString &subtitleText() const { return subtitle; }
    const QString &xAxisTitleText() const { return xAxisTitle; }
    const QString &yAxisTitleText() const { return yAxisTitle; }
    void setXAxis(const PlotAxis &axis);
    void setYAxis(const PlotAxis &axis);
    const PlotAxis &yAxis() const { return yAxisModel; }
    void setXLabelMode(XLabelMode mode);
    void setShowGrid(bool on);
    void setShowValueLabels(bool on);
    void setValueLabelsVertical(bool on);
    void setHoverEnabled(bool on);
    void setGridCount(int count);
    void setUseFixedYRange(bool on);
    void setFixedYRange(double minimum, double maximum);

    // Layout and fonts.
    void setLayoutConfiguration(const PlotLayoutConfiguration &configuration);
    void setMargins(const QMarginsF &margins);
    void setTitlePointSize(int size);
    void setSubtitlePointSize(int size);
    void setAxisLabelPointSize(int size);
    void setTickLabelPointSize(int size);
    void setAutomaticMargins(bool on);
    void setRangePaddingFraction(double fraction);
    double rangePaddingFraction() const { return padding; }

    PlotLayoutResult calculateLayout(const QRectF &bounds) const;
    QRectF plotRect(const QRectF &bounds) const;

    // The Y range, worked out from the data on each call.
    double effectiveMin() const;
    double effectiveMax() const;
    double normalizedValue(double v) const;
    double valueToY(const QRectF &plot, double v) const;
    QString formatValue(double v) const;

    // Group arithmetic over the visible items with finite values.
    QList<int> visibleGroupIndices() const;
    int maxVisibleItemCount() const;
    bool hasNegativeValues() const;
    double groupPositiveTotal(int group) const;
    double groupNegativeTotal(int group) const;
    double groupAbsoluteTotal(int group) const;
    double groupNetTotal(int group) const;
    double groupTotal(int group) const;
    double groupMinItemValue(int group) const;
    double groupMaxItemValue(int group) const;

    QColor stackColor(int group, int item) const;
    static QColor defaultStackColor(int item);
    QString displayItemName(int group, int item) const;

    // Hover: the segments of the last paint and the text of one of them.
    const QList<SegmentHit> &segments() const { return segmentHits; }
    QString tooltipTextForSegment(const SegmentHit &hit) const;
    QPointF groupTopPoint(const QRectF &plot, int position, int group) const;

    // Read back by the panel: the modes last set, and the downward Y axis switch it writes.
    int legendMode = PerGroupItems;
    int valueMode = Absolute;
    int chartMode = Stacked;
    bool invertYAxis = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Fonts {
        QFont title;
        QFont subtitle;
        QFont axisLabel;
        QFont tick;
    };
    Fonts fonts() const;
    bool validItem(int group, int item) const;
    // Visible, with a value that can be drawn.
    static bool counts(const StackItem &item);
    QString tickText(double v) const;
    double ticks(int i, int n) const;

    // One bar of the grouped chart: where it stands and the value it is drawn at.
    struct GroupedBar {
        int group;    // index into groupData
        int item;     // index into the group's items
        double value; // drawn value: in Percent mode a fraction of the group's absolute total
        double total; // the group's absolute total
        double left;  // left edge of the bar
        double width; // width of the bar
    };
    // The grouped chart's bars, left to right; a value that cannot be drawn keeps its slot empty.
    QList<GroupedBar> groupedBars(const QRectF &plot) const;

    void paintTitles(QPainter &painter, const PlotLayoutResult &layout) const;
    void paintGrid(QPainter &painter, const QRectF &plot) const;
    void paintAxes(QPainter &painter, const PlotLayoutResult &layout) const;
    void paintStackedBars(QPainter &painter, const QRectF &plot);
    void paintGroupedBars(QPainter &painter, const QRectF &plot);
    void paintGroupLabels(QPainter &painter, const QRectF &plot) const;
    void paintValueLabels(QPainter &painter, const QRectF &plot) const;
    void drawValueLabelText(QPainter &painter, const QRectF &rect, int flags,
                            const QString &text) const;

    QList<BarGroup> groupData;
    QList<SegmentHit> segmentHits;
    QString title = QStringLiteral("Stacked Bar Plot");
    QString subtitle;
    QString xAxisTitle = QStringLiteral("Groups");
    QString yAxisTitle = QStringLiteral("Concentration");
    PlotAxis xAxisModel;
    PlotAxis yAxisModel;
    int xLabelMode = BottomHorizontal;
    bool showGrid = true;
    bool showValueLabels = false;
    bool valueLabelsVertical = false;
    bool hoverEnabled = true;
    QColor axisColor = QColor(40, 40, 40);
    QColor gridColor = QColor(210, 210, 210);
    QColor textColor = QColor(30, 30, 30);
    PlotLayoutConfiguration layoutConfig;
    int titlePointSize = 16;
    int subtitlePointSize = 11;
    int axisLabelPointSize = 14;
    int tickLabelPointSize = 11;
    bool automaticMargins = true;
    double padding = 0.05;
};
